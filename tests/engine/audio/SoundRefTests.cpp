/*
 * Follows a sound reference from JSON text to a playable clip. Each test writes templates and
 * clips into a scratch assets folder; Read() loads one template, instantiates it in a world and
 * returns the reference its Chime ended up with. The tests cover the accepted forms, faults
 * reported at their field, the check over the whole folder, and a bad clip while playing. The
 * assets root and the remembered failures outlive a single test, so the fixture resets them around
 * each one.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/assets/AssetValidator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/audio/SoundRef.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace AudioTest {

// A component that plays a sound when told: what the game's components do with theirs.
class Chime : public Engine::Component {
  ENGINE_REFLECTED(Chime);

 public:
  const Engine::SoundRef& Sound() const { return sound_; }
  Engine::SoundRef sound_;
};

// Ties the "sound" key in a template's fields to the member; Template() below writes that key.
ENGINE_REFLECT(Chime) { type.Field("sound", &Chime::sound_); }

namespace {

class SoundRefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::DescriptionOf<Chime>();
    WriteFile(dir.Path() / "Audio/Ping.wav", ToneWav());
    Engine::Assets::SetRootDirectory(dir.Path());
    // Failures are remembered across references, so one left by an earlier test could swallow the
    // warning a later test counts.
    Engine::SoundRef::ForgetFailures();
  }
  // Runs before the scratch folder is deleted with the fixture, so the assets root doesn't stay on
  // a folder that is gone.
  void TearDown() override {
    Engine::Assets::Clear();
    Engine::Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR);
    Engine::SoundRef::ForgetFailures();
  }
  // The sound text is pasted in as raw JSON, so a path must bring its own quotes, while null, 7 or
  // an object go in bare.
  void Template(const std::string& name, const std::string& sound) {
    WriteText(dir.Path() / (name + ".json"),
              R"({"$type": "Template", "components": [{"type": "Chime", "fields": {"sound": )" + sound + "}}]}");
  }
  Engine::SoundRef Read(const std::string& sound) {
    Template("Bell", sound);
    // Every call rewrites the same Bell.json; without clearing the cache, a second Read in one
    // test could get the earlier template.
    Engine::Assets::Clear();
    auto bell = Engine::Assets::Load<Engine::Template>("Bell");
    Engine::World world;
    Engine::SceneNode* node = bell->InstantiateIn(world);
    // Returned by value, because the node and its component die with the local world.
    return node->GetComponent<Chime>()->Sound();
  }
  Scratch dir;
};

}  // namespace

TEST_F(SoundRefTest, ReadsAPathOrAnObjectOfHowToPlayIt) {
  Engine::SoundRef plain = Read(R"("Audio/Ping")");
  EXPECT_EQ(plain.clip, "Audio/Ping");
  EXPECT_EQ(plain.gain, 1.0f);
  EXPECT_EQ(plain.voices, Engine::SoundRef::DEFAULT_VOICES);
  ASSERT_NE(plain.Clip(), nullptr);
  EXPECT_EQ(plain.Clip()->SampleRate(), 22050);
  EXPECT_TRUE(Engine::Assets::IsLoaded("Audio/Ping.wav"));  // through the asset cache

  Engine::SoundRef full = Read(
      R"({"clip": "Audio//Ping.wav", "gain": 0.5, "pitch": 1.5, "pitchSpread": 0.1, "voices": 2, "ducksMusic": true})");
  // The doubled slash is folded into one, but an extension that was written stays in the path.
  EXPECT_EQ(full.clip, "Audio/Ping.wav");
  EXPECT_EQ(full.gain, 0.5f);
  EXPECT_EQ(full.pitch, 1.5f);
  EXPECT_EQ(full.pitchSpread, 0.1f);
  EXPECT_EQ(full.voices, 2);
  EXPECT_TRUE(full.ducksMusic);
  EXPECT_TRUE(Read("null").IsNone());
  EXPECT_TRUE(Read(R"("")").IsNone());
}

TEST_F(SoundRefTest, FaultsAreContentErrorsAtTheirField) {
  struct Case {
    const char* sound;
    const char* says;
  } cases[] = {
      {R"("../secret.wav")", ".."},
      {R"("/etc/passwd")", "absolute"},
      {R"({"clip": "Audio/Ping", "gain": 9})", "from 0 to 4"},
      {R"({"clip": "Audio/Ping", "pitch": 0})", "from 0.25 to 4"},
      {R"({"clip": "Audio/Ping", "voices": 0})", "0"},
      {R"({"clip": "Audio/Ping", "volume": 1})", "unknown sound key 'volume'"},
      {"7", "a sound clip path"},
  };
  // Besides the wording, each fault must carry the template's file name and a JSON path reaching
  // the sound field.
  for (const Case& c : cases) {
    try {
      Read(c.sound);
      ADD_FAILURE() << c.sound << ": read";
    } catch (const Engine::ContentError& e) {
      EXPECT_EQ(e.File(), "Bell.json") << c.sound;
      EXPECT_NE(e.JsonPath().find("/fields/sound"), std::string::npos) << c.sound << ": " << e.JsonPath();
      EXPECT_NE(e.Detail().find(c.says), std::string::npos) << c.sound << ": " << e.Detail();
    }
  }
}

TEST_F(SoundRefTest, TheContentCheckNamesAMissingOrDamagedClip) {
  Template("Good", R"("Audio/Ping")");
  Template("Missing", R"("Audio/Gone")");
  Template("Damaged", R"({"clip": "Audio/Broken"})");
  WriteFile(dir.Path() / "Audio/Broken.wav", {'R', 'I', 'F', 'F', 1, 0, 0, 0, 'W', 'A', 'V', 'E'});
  WriteFile(dir.Path() / "Audio/Unused.ogg", {'O', 'g', 'g', 'S', 0, 0});
  Engine::ValidationReport report = Engine::AssetValidator::Run();
  const std::string text = report.ToString();
  // Two errors come from the templates linking to Gone and Broken, and two from the files
  // Broken.wav and Unused.ogg themselves.
  EXPECT_EQ(report.ErrorCount(), 4) << text;
  EXPECT_NE(text.find("error: Missing.json: /components/0/fields/sound: no asset at 'Audio/Gone'"), std::string::npos) << text;
  EXPECT_NE(text.find("Audio/Broken.wav"), std::string::npos) << text;   // named where it is linked ...
  EXPECT_NE(text.find("error: Audio/Broken.wav"), std::string::npos) << text;  // ... and as a file
  EXPECT_NE(text.find("error: Audio/Unused.ogg"), std::string::npos) << text;  // every clip is checked
  EXPECT_EQ(text.find("Good.json"), std::string::npos) << text;
}

TEST_F(SoundRefTest, InTheGameABadClipIsSkippedWithOneWarning) {
  Template("Missing", R"("Audio/Gone")");
  Engine::SoundRef gone = Read(R"("Audio/Gone")");  // not checked when the game loads content
  // Copied before the first Clip() call, so the copy can't carry a failure found by the original;
  // the single warning must come from what references share.
  Engine::SoundRef again = gone;
  Engine::CapturingLogSink log;
  EXPECT_EQ(gone.Clip(), nullptr);
  EXPECT_EQ(gone.Clip(), nullptr);
  EXPECT_EQ(again.Clip(), nullptr);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Warning);
  EXPECT_NE(log.Entries()[0].message.find("Audio/Gone"), std::string::npos) << log.Entries()[0].message;

  // Playing it is silence, not a crash.
  Engine::World world;
  auto* sound = world.AddSystem<Engine::SoundSystem>(world);
  Engine::SoundRecording mix;
  sound->RenderTo(&mix);
  sound->Play(gone);
  sound->PlayMusic(gone);
  // Twelve steps make a tenth of a second, giving the mixer time to take up any voice that was
  // started by mistake.
  for (int i = 0; i < 12; ++i) world.Step(1.0f / 120.0f);
  EXPECT_EQ(sound->Mixer().ActiveVoiceCount(), 0);
  // Still the one warning from before: neither Play nor PlayMusic added another.
  EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace AudioTest
