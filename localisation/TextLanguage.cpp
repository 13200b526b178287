/*
 * Forwards the column key to the render system's renderer; a runtime without a render system
 * ignores the call.
 */
#include "localisation/TextLanguage.h"

#include "engine/render/RenderSystem.h"

namespace slant {

void UseTextLanguage(Runtime& runtime, std::string_view columnKey) {
  if (RenderSystem* render = runtime.GetSystem<RenderSystem>()) render->renderer().SetTextLanguage(columnKey);
}

}  // namespace slant
