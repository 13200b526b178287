/*
 * Checks at start that the label's object has a RectTransform and logs an error naming the object
 * if not.
 */
#include "engine/ui/Text.h"

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace slant {

void Text::Start() {
  if (!gameObject().GetComponent<RectTransform>())
    Debug::LogError("Text on \"" + gameObject().name() + "\" has no RectTransform, so it is not drawn");
}

}  // namespace slant
