/*
 * Polls the back key every frame and loads the main scene when it is released.
 */
#include "prototypes/BackToMenu.h"

#include "app/AppFrame.h"

namespace slant::prototypes {

void BackToMenu::Update() {
  if (app::BackKeyReleased(runtime())) LoadScene(app::kMainScene);
}

}  // namespace slant::prototypes
