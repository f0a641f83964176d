#include "engine/web/web_request.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/web/web_address.h"
#include "engine/web/web_transport.h"

namespace engine {

namespace {
// Hands finished requests to the main loop at the start of each frame.
class WebDelivery : public WorldSystem {
 public:
  SystemOrder order() const override { return SystemOrder::Web; }
  void BeginFrame() override { WebRequest::DeliverFinished(); }
};

// Addresses refused before any transfer; only the main loop touches this list.
std::vector<std::unique_ptr<WebJob>>& Refused() {
  static std::vector<std::unique_ptr<WebJob>> refused;
  return refused;
}
}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, WebRequestOptions options) {
  auto request = std::make_shared<WebRequest>();
  request->url_ = url;
  request->options_ = options;
  if (World* world = World::CurrentOrNull()) world->GetOrCreateSystem<WebDelivery>();
  auto job = std::make_unique<WebJob>();
  job->request = request;
  job->url = url;
  job->options = options;
  if (!IsWebAddress(url)) {
    // Never handed to a transfer: done with the reason on the next delivery.
    job->error = "only http and https addresses are fetched, not \"" + url.substr(0, 80) + "\"";
    Refused().push_back(std::move(job));
    return request;
  }
  web_transport::Start(std::move(job));
  return request;
}

void WebRequest::DeliverFinished() {
  std::vector<std::unique_ptr<WebJob>> done;
  web_transport::TakeFinished(done);
  for (auto& job : Refused()) done.push_back(std::move(job));
  Refused().clear();
  for (auto& job : done) {
    WebRequest& r = *job->request;
    r.error_ = std::move(job->error);
    r.data_ = std::move(job->data);
    r.responseCode_ = job->code;
    r.done_ = true;
  }
}

int WebRequest::pendingCount() { return web_transport::Pending() + static_cast<int>(Refused().size()); }

}  // namespace engine
