/*
 * Registers a component whose one effect is to mark its object, on Awake, to outlive scene loads.
 */
#include "game/flow/video_ad_service.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace game {

ENGINE_COMPONENT(VideoAdService, ENGINE_FIELD(VideoAdService, revivePlayer));

void VideoAdService::Awake() { engine::DontDestroyOnLoad(gameObject()); }
void VideoAdService::ShowAd(const std::string&) {}
void VideoAdService::AdCallbackhandler() {}

}  // namespace game
