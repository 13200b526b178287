/*
 * Logs an error at start when the image's object has no RectTransform; the image itself is left as
 * it is.
 */
#include "engine/ui/Image.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace slant {

void Image::Start() {
  if (!gameObject().GetComponent<RectTransform>())
    Debug::LogError("Image on \"" + gameObject().name() + "\" has no RectTransform, so it is not drawn");
}

}  // namespace slant
