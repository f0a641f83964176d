#include "game/flow/ad_manager.h"

#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/android_manager.h"
#include "game/state/session.h"

namespace game {

ENGINE_COMPONENT(ADManager);

namespace {
// The facade used while no scene carries one; it has no scene object.
ADManager& DetachedFacade() {
  static ADManager* facade = new ADManager;  // never destroyed: callers may reach it at exit
  return *facade;
}
}  // namespace

ADManager& ADManager::Instance() {
  if (ADManager* registered = _instance.get()) return *registered;
  return DetachedFacade();
}

void ADManager::Awake() {
  if (session().adManagerExists && _instance) {
    engine::Destroy(gameObject());  // a duplicate arriving with a newly loaded scene
    return;
  }
  engine::DontDestroyOnLoad(gameObject());
  session().adManagerExists = true;
  _instance = this;
  // Attached at once, not on the first frame: panels of the same scene ask for videos as they
  // are shown, which is before any first frame, and their questions would be dropped.
  if (AndroidManager::IsAndroid()) AndroidManager::Init();
}

void ADManager::Start() {
  if (AndroidManager::IsAndroid() && !AndroidManager::m_curActivity) AndroidManager::Init();
}

void ADManager::OpenAd(const std::string& adName) {
  AndroidManager::OpenAd(adName);
  engine::Debug::Log("ADManager:OpenAd->adName is " + adName);
}

void ADManager::CloseAd(const std::string& adName) {
  AndroidManager::CloseAd(adName);
  engine::Debug::Log("ADManager:CloseAd->adName is " + adName);
}

void ADManager::IsAdReady(const std::string& adName) {
  AndroidManager::IsAdReady(adName);
  engine::Debug::Log("ADManager:IsAdReady->adName is " + adName);
}

void ADManager::ShockPhone() { AndroidManager::ShockPhone(); }
void ADManager::TJCustomEvent(const std::string& eventId) { AndroidManager::TJCustomEvent(eventId); }
void ADManager::TJCustomEvent(const std::string& eventId, const std::string& label) {
  AndroidManager::TJCustomEvent(eventId, label);
}
void ADManager::OpenFeedback() { AndroidManager::OpenFeedback(); }

void ADManager::AdCheckCallBack(const std::string& param) {
  EventManager::GetInstance().DispatchEvent(param, nullptr);
  engine::Debug::Log("ADManager:AdCheckCallBack->" + param);
}

void ADManager::VideoCallBack(const std::string& param) {
  EventManager::GetInstance().DispatchEvent(param, nullptr);
  engine::Debug::Log("ADManager:VideoCallBack->" + param);
}

namespace {
// The success and fail event names of a placement, or false for EventType::None.
bool ResultNames(EventArg::EventType type, const std::string& placement, std::string& success, std::string& fail) {
  switch (type) {
    case EventArg::EventType::Ready:
      success = placement + "_ready_success";
      fail = placement + "_ready_fail";
      return true;
    case EventArg::EventType::Video:
      success = placement + "_video_success";
      fail = placement + "_video_fail";
      return true;
    default: return false;
  }
}
}  // namespace

void ADManager::AddEventListener(EventArg::EventType eventType, const std::string& videoName,
                                 const Event_CallBack& successCallBack, const Event_CallBack& failCallBack) {
  std::string success, fail;
  if (!ResultNames(eventType, videoName, success, fail)) {
    engine::Debug::Log("ADManager:AddEventListener->eventName is null.");
    return;
  }
  EventManager::GetInstance().AddEventListener(fail, failCallBack);
  EventManager::GetInstance().AddEventListener(success, successCallBack);
}

void ADManager::RemoveEventListener(EventArg::EventType eventType, const std::string& videoName,
                                    const Event_CallBack& successCallBack, const Event_CallBack& failCallBack) {
  std::string success, fail;
  if (!ResultNames(eventType, videoName, success, fail)) {
    engine::Debug::Log("ADManager:RemoveEventListener->eventName is null.");
    return;
  }
  EventManager::GetInstance().RemoveEventListener(fail, failCallBack);
  EventManager::GetInstance().RemoveEventListener(success, successCallBack);
}

}  // namespace game
