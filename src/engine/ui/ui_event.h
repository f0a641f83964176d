// Event: a list of handlers called in the order they were added (a button's onClick, a
// slider's onValueChanged). Handlers added or removed while it runs take effect next time.
#pragma once

#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void AddListener(Handler h) { handlers_.push_back(std::move(h)); }
  void RemoveAllListeners() { handlers_.clear(); }
  size_t listenerCount() const { return handlers_.size(); }
  void Invoke(Args... args) const {
    const std::vector<Handler> now = handlers_;  // a handler may change the list
    for (const Handler& h : now)
      if (h) h(args...);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace engine
