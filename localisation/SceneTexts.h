#pragma once
// The rest of a scene's words: labels that no text component of the menu or the play scene
// sets (a help panel, a confirmation, a tagline), each bound to a row of a localisation
// table by the row's name in the table's first column, headed "key" ("help_title",
// "exit_question"). Before its first frame it shows, in each bound label, that row's text in
// the column of the current language, chosen as the menu chooses it. Without a column the
// labels keep the scene's texts.
//
// A bound name that the table lacks, a row without the column, or a number where a text
// belongs leaves that one label as it was; the others are still set, and the start then
// fails naming the resource, the row and the key of the first such cell.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace slant::localisation {

class SceneTexts : public Component {
  SLANT_COMPONENT(SceneTexts)
 public:
  // The localisation resource the rows come from ("expp", "localgameplay").
  std::string resource;
  struct Binding {
    Ref<Text> label;
    std::string row;  // the row's name in the "key" column
  };
  std::vector<Binding> labels;

  // Binds `label` to the row named `row`.
  void Bind(Text& label, std::string row) { labels.push_back({Ref<Text>(label), std::move(row)}); }

  void Start() override;
};

}  // namespace slant::localisation
