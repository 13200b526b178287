#pragma once
// Tells the renderer the language the texts are in.
#include <string_view>

#include "engine/core/Runtime.h"

namespace slant {

// When the runtime draws, tells its renderer the language of the texts by its column key
// ("ja", "ko", "zh-rtw", ...), so ideographs take that language's glyph forms.
void UseTextLanguage(Runtime& runtime, std::string_view columnKey);

}  // namespace slant
