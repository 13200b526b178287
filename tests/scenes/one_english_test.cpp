// One English: a device language with no column of its own (Ukrainian) shows the scenes'
// built-in words, and those are the tables' "en" column word for word, so a player sees the
// same English on every screen whichever way they get it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppFrame.h"
#include "engine/ads/MobileAds.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Text.h"
#include "scenes/Scenes.h"

namespace slant::scenes {
namespace {

struct SceneCase {
  const char* name;
  void (*build)(Scene&);
};
const SceneCase kScenes[] = {{app::kConsentScene, BuildConsentScene}, {app::kMainScene, BuildMainScene},
                             {app::kGameScene, BuildGameScene},       {"JoystickScene", BuildJoystickScene},
                             {"ColorScene", BuildColorScene},         {"JumpScene", BuildJumpScene}};

// Every label of the scene, shown or hidden, by its path, after the first frame.
struct Labels {
  std::map<std::string, std::string> text;
  std::vector<std::string> errors;
};

Labels Read(const SceneCase& scene, std::int32_t stored, SystemLanguage device) {
  ads::MobileAds::Reset();
  auto t = std::make_unique<TestRuntime>();
  t->AddScene(scene.name, scene.build);
  if (stored) t->prefs.SetInt(app::kLanguageStats, stored);
  t->platform.language = device;
  t->Boot(scene.name);
  t->Step();
  Labels out;
  std::vector<std::pair<std::string, Object*>> open;
  for (Object* root : t->runtime.roots()) open.emplace_back(root->name(), root);
  while (!open.empty()) {
    auto [path, o] = open.back();
    open.pop_back();
    if (const Text* label = o->GetComponent<Text>()) {
      // Names repeat ("Turn hint" on both turn buttons); the later one gets a mark.
      std::string key = path;
      while (out.text.count(key)) key += "'";
      out.text[key] = label->text;
    }
    for (Object* child : o->children()) open.emplace_back(path + "/" + child->name(), child);
  }
  out.errors = t->log.Texts(LogLevel::Error);
  t.reset();
  ads::MobileAds::Reset();
  return out;
}

TEST(OneEnglish, EveryLabelOfEverySceneReadsTheSameWithoutAColumnAsInTheEnglishColumn) {
  for (const SceneCase& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    const Labels builtIn = Read(scene, 0, SystemLanguage::Ukrainian);
    const Labels english = Read(scene, 1, SystemLanguage::Ukrainian);
    EXPECT_TRUE(builtIn.errors.empty());
    EXPECT_TRUE(english.errors.empty());
    ASSERT_EQ(builtIn.text.size(), english.text.size());
    for (const auto& [path, words] : english.text) {
      const auto found = builtIn.text.find(path);
      ASSERT_NE(found, builtIn.text.end()) << path;
      EXPECT_EQ(found->second, words) << path << ": the scene's own words differ from the table's English";
    }
  }
}

// The same holds when the device itself is English (the column chosen by the system
// language, not a stored pick): the menu and the play scene match their built-in words.
TEST(OneEnglish, AnEnglishDeviceSeesTheBuiltInWords) {
  for (const SceneCase& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    EXPECT_EQ(Read(scene, 0, SystemLanguage::English).text, Read(scene, 0, SystemLanguage::Ukrainian).text);
  }
}

}  // namespace
}  // namespace slant::scenes
