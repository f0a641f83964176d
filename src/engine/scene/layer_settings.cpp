/*
 * Hands the layers file to Physics2D if it exists and recasts a failure message as a DataError
 * with file, pointer and text.
 */
#include "engine/scene/layer_settings.h"

#include <filesystem>

#include "engine/physics/physics2d.h"
#include "engine/scene/resources.h"

namespace engine {

bool LayerSettings::LoadFromAssets(std::vector<DataError>& errors) {
  const std::string path = Resources::AssetFile(kFile);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  std::string problem = Physics2D::LoadLayerSettings(path);
  if (problem.empty()) return true;
  // "<path>: /pointer: what" -> file, pointer and message of our own error.
  if (problem.rfind(path + ": ", 0) == 0) problem = problem.substr(path.size() + 2);
  std::string pointer;
  if (!problem.empty() && problem[0] == '/')
    if (auto colon = problem.find(": "); colon != std::string::npos) {
      pointer = problem.substr(0, colon);
      problem = problem.substr(colon + 2);
    }
  errors.push_back({kFile, pointer, problem});
  return false;
}

}  // namespace engine
