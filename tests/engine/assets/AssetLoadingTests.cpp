// Loading by path: config records and their references, the cache, all-or-nothing failure,
// error locations, path confinement and folder listings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AssetsTestSupport.h"
#include "engine/assets/Template.h"
#include "engine/core/SceneNode.h"

using namespace Engine;
using namespace AssetsTest;

namespace {

// Every test starts from the base fixture's SetUp: layer 8 named Enemy, layer 9 named Player, and
// the content folder as the assets root. TearDown clears the assets, so the loaded counts checked
// here start at zero, and a test may point the root at a scratch directory without putting it
// back.
class AssetLoadingTest : public AssetsTestBase {};

TEST_F(AssetLoadingTest, AConfigRecordLoadsWithItsRecordsAndTheAssetsItNames) {
  auto arsenal = Assets::Load<Arsenal>("Configs/Arsenal");
  ASSERT_EQ(arsenal->weapons.size(), 2u);
  EXPECT_EQ(arsenal->count, 2) << "OnCheckContent computed what the file left out";

  const Weapon& bow = arsenal->weapons[0];
  // The launcher is held through its base type, so the cast proves which type "$type" picked. A
  // wrong type gives null, and the ASSERT leaves the test before the reads below would dereference
  // it.
  auto* burst = dynamic_cast<const BurstSetting*>(bow.launcher.get());
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->count, 5);
  EXPECT_EQ(burst->bulletSpeed, 12.0f);
  EXPECT_EQ(bow.ammo, 3u);
  const Weapon& arbalest = arsenal->weapons[1];
  auto* curve = dynamic_cast<const CurveSetting*>(arbalest.launcher.get());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->path.Evaluate(1.0f), 2.0f);
  EXPECT_EQ(arbalest.itemName, "Heavy");
  ASSERT_EQ(arsenal->spares.size(), 2u);
  // Bound to a reference so that typeid looks at the object itself and gives its dynamic type. A
  // dynamic_cast to Setting would not do here, since it also accepts the derived settings.
  const Setting& spare = *arsenal->spares[0];
  EXPECT_EQ(typeid(spare), typeid(Setting)) << "no \"$type\" and a concrete base: the base";
  // A null entry keeps its place in the list: the size above is 2 although only one spare exists.
  EXPECT_EQ(arsenal->spares[1], nullptr);

  // Referenced assets are the cached objects, and instantiate like any template.
  auto crossbow = Assets::Load<Template>("Templates/Crossbow");
  // Comparing addresses, not contents, shows that both weapons and the direct load share one
  // cached object.
  EXPECT_EQ(bow.crossbow.Get(), crossbow.get());
  EXPECT_EQ(arbalest.crossbow.Get(), crossbow.get());
  EXPECT_EQ(bow.crossbow.Path(), "Templates/Crossbow");
  // A reference typed on a component hands back that component of the new instance, not the root
  // node, so the id can be read directly.
  Marker* held = bow.crossbow.Instantiate({0, 1, 0}, Quat::Identity());
  EXPECT_EQ(held->id, 1);
  EXPECT_EQ(arsenal->scene.Get(), Assets::Load<Template>("Templates/Tower").get());
  ASSERT_TRUE(arsenal->fallback);
  EXPECT_EQ(arsenal->fallback->count, 0);
}

TEST_F(AssetLoadingTest, AnInlineTemplateBelongsToItsHolder) {
  auto holder = Assets::Load<Arsenal>("Configs/Inline");
  // The scene is written out inside the config instead of being named by a path. It still has to
  // instantiate with its components and its child nodes, as checked next.
  ASSERT_TRUE(holder->scene.IsInline());
  SceneNode* root = holder->scene->Instantiate();
  EXPECT_EQ(root->Name(), "InlineScene");
  EXPECT_EQ(root->GetComponent<Marker>()->id, 9);
  EXPECT_EQ(root->Find("Held")->GetComponent<Marker>()->id, 1);
  // Writes the field through its type description, the way a holder is saved. The result must
  // equal the JSON the template was built from, not a path, since an inline template has none to
  // write.
  EXPECT_EQ(TypeRegistry::Find("Arsenal")->FindField("scene")->Write(holder.get(), WriteContext()),
            holder->scene->Source())
      << "an inline template writes back as itself";
}

TEST_F(AssetLoadingTest, ThePathGivesTheSameObjectUntilReleased) {
  auto a = Assets::Load<Template>("Templates/Crossbow");
  // The extension is optional, and "./" and doubled slashes are dropped before the lookup, so all
  // these spellings reach one cache entry. Without that, one file could end up as several objects.
  EXPECT_EQ(Assets::Load<Template>("Templates/Crossbow.json"), a);
  EXPECT_EQ(Assets::Load<Template>("./Templates//Crossbow"), a);
  EXPECT_TRUE(Assets::IsLoaded("Templates/Crossbow"));

  // Release reports whether there was something to drop: true for the cached entry, then false on
  // the second call, when the path is already gone.
  EXPECT_TRUE(Assets::Release("Templates/Crossbow"));
  EXPECT_FALSE(Assets::IsLoaded("Templates/Crossbow"));
  EXPECT_FALSE(Assets::Release("Templates/Crossbow"));
  auto b = Assets::Load<Template>("Templates/Crossbow");
  // The old object is still held by a, so the new one cannot have been given the same address and
  // the comparison means something.
  EXPECT_NE(b, a) << "a released path reads its file again";
  EXPECT_EQ(a->Root().components.size(), 1u) << "a holder keeps its object after the release";
}

TEST_F(AssetLoadingTest, UnloadUnusedDropsWhatNobodyHoldsIncludingWhatOnlyThoseHeld) {
  auto arsenal = Assets::Load<Arsenal>("Configs/Arsenal");
  const int loaded = Assets::LoadedCount();
  EXPECT_EQ(loaded, 5) << "Arsenal, Crossbow, Tower, Barrel, Spare";
  // Nothing goes while the local pointer holds Arsenal, because the other four are reachable from
  // it, directly or through another asset.
  EXPECT_EQ(Assets::UnloadUnused(), 0);
  EXPECT_TRUE(Assets::IsLoaded("Templates/Barrel")) << "held by Tower, which Arsenal holds";

  // A second, direct hold on Barrel, taken before Arsenal is let go, so that one asset has a
  // reason to outlive the rest.
  auto barrel = Assets::Load<Template>("Templates/Barrel");
  arsenal.reset();
  // One call must follow the whole chain. Arsenal has no holder left, and Crossbow, Tower and
  // Spare were held only from there, which makes 4 of the 5; Barrel stays for the local pointer.
  EXPECT_EQ(Assets::UnloadUnused(), 4);
  EXPECT_EQ(Assets::LoadedCount(), 1);
  EXPECT_TRUE(Assets::IsLoaded("Templates/Barrel"));
}

TEST_F(AssetLoadingTest, ReferencesThatFormACycleLoadAndUnloadWithoutLeaking) {
  auto a = Assets::Load<Template>("Templates/CycleA");
  // Watches the object without holding it, so the last check can tell whether it was really
  // destroyed and not merely dropped from the cache.
  std::weak_ptr<const Template> watch = a;
  SceneNode* root = a->Instantiate();
  // CycleA names CycleB and CycleB names CycleA. Following the reference there and back must end
  // at the very object the test started from, not at a second copy.
  const Template* b = root->GetComponent<Probe>()->prefab.Get();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Path(), "Templates/CycleB");
  SceneNode* back = b->Instantiate();
  EXPECT_EQ(back->GetComponent<Probe>()->prefab.Get(), a.get());

  // Both instances carry a Probe that refers to one of the templates, so they go first, and at
  // once. Only then do the two templates have no user but each other.
  world.DestroyNow(root);
  world.DestroyNow(back);
  a.reset();
  // Each template is still referenced by the other, so looking for assets without any reference
  // would find neither. Both have to be recognised as held only from within the cycle.
  EXPECT_EQ(Assets::UnloadUnused(), 2);
  EXPECT_TRUE(watch.expired());
}

TEST_F(AssetLoadingTest, AFailedLoadCachesNothingItLoaded) {
  ScratchDir dir;
  dir.Write("Good.json", R"({"$type": "Template", "components": [{"type": "Marker"}]})");
  dir.Write("Bad.json", R"({"$type": "Template", "components": [{"type": "Marker", "fields": {"id": "one"}}]})");
  // Good is listed before Bad, so that a dependency has already loaded when the failure comes. The
  // other order could pass without testing the clean-up.
  dir.Write("Set.json", R"({"$type": "Arsenal", "weapons": [{"crossbow": "Good"}, {"crossbow": "Bad"}]})");
  Assets::SetRootDirectory(dir.Path());

  ContentError e = CatchContentError([] { Assets::Load<Arsenal>("Set"); });
  // The error names the file that contains the bad value, not the one that was asked for. The way
  // there, from Set.json at its second weapon, is added to the detail.
  EXPECT_EQ(e.File(), "Bad.json");
  EXPECT_EQ(e.JsonPath(), "/components/0/fields/id");
  EXPECT_NE(e.Detail().find("(linked from Set.json at /weapons/1/crossbow)"), std::string::npos) << e.Detail();
  EXPECT_EQ(Assets::LoadedCount(), 0);
  EXPECT_FALSE(Assets::IsLoaded("Good")) << "a dependency that loaded fine went down with the load";

  // Correcting the file on disk is enough for a second try: the failure itself is not remembered.
  // The count of 3 below is Set, Good and Bad.
  dir.Write("Bad.json", R"({"$type": "Template", "components": [{"type": "Marker", "fields": {"id": 1}}]})");
  auto set = Assets::Load<Arsenal>("Set");
  EXPECT_EQ(Assets::LoadedCount(), 3);
  EXPECT_EQ(set->weapons[1].crossbow->Root().components.size(), 1u);
}

// One faulty file and the error it must give. The text is saved as A.json and loaded by the path
// "A".
struct BadFile {
  const char* text;
  bool asTemplate;  // else loaded as an Arsenal
  // The file the error blames. It differs from A.json when the fault shows up in a referenced
  // file, as with B.json, which holds an Arsenal where a template is wanted.
  const char* file;
  // Where in that file, as a JSON path with list indexes from 0. It is empty when the fault
  // concerns the whole file, such as invalid JSON or a missing "$type".
  const char* path;
  // A part of the message, searched for within it, so the wording around it may change.
  const char* detail;
};

TEST_F(AssetLoadingTest, ContentErrorsNameTheFileTheJsonPathAndWhatWasExpected) {
  // The rows count on the two neighbours written for each case: B is an Arsenal, and C is a
  // template with a Probe but no Marker. The text that breaks off after "[" is 37 characters long,
  // which is why its error is at column 38, just past the end.
  const std::vector<BadFile> cases = {
      {R"({"$type": "Template", "components": [{"type": "Probe", "fields": {"speed": "fast"}}]})", true, "A.json",
       "/components/0/fields/speed", "expected a number, found a string"},
      {R"({"$type": "Template", "children": [{}, {"components": [{"type": "Probe", "fields": {"sped": 1}}]}]})", true,
       "A.json", "/children/1/components/0/fields/sped", "unknown field 'sped' of Probe (did you mean 'speed'?)"},
      {R"({"$type": "Template", "components": [{"type": "Prob"}]})", true, "A.json", "/components/0/type",
       "unknown component type 'Prob' (did you mean 'Probe'?)"},
      {R"({"$type": "Template", "components": [{"type": "Range"}]})", true, "A.json", "/components/0/type",
       "'Range' is a record type, not a component"},
      {R"({"$type": "Template", "components": [{"type": "Probe", "fields": {"mode": "Sleep"}}]})", true, "A.json",
       "/components/0/fields/mode", "unknown Mode 'Sleep'"},
      {R"({"$type": "Template", "components": [{"type": "Probe", "fields": {"target": "Body/Head"}}]})", true, "A.json",
       "/components/0/fields/target", "no node at 'Body/Head' in this template"},
      {R"({"$type": "Template", "components": [{"type": "Probe", "fields": {"target": "../.."}}]})", true, "A.json",
       "/components/0/fields/target", "no node at '../..'"},
      {R"({"$type": "Template", "components": [{"type": "Probe", "fields": {"buddy": "Arm"}}], "children": [{"name": "Arm"}]})",
       true, "A.json", "/components/0/fields/buddy", "the node at 'Arm' has no Probe"},
      {R"({"$type": "Template", "components": [{"type": "Probe", "fields": {"prefab": "Nowhere"}}]})", true, "A.json",
       "/components/0/fields/prefab", "no asset at 'Nowhere' (looked for Nowhere.json)"},
      {R"({"$type": "Template", "components": [{"type": "Probe", "fields": {"prefab": "B"}}]})", true, "B.json",
       "/$type", "expected a template, found an Arsenal record"},
      {R"({"$type": "Template", "layer": "Ghosts"})", true, "A.json", "/layer", "unknown layer 'Ghosts'"},
      {R"({"$type": "Template", "children": [{"nmae": "Arm"}]})", true, "A.json", "/children/0/nmae",
       "unknown key 'nmae' of a node (did you mean 'name'?)"},
      {R"({"$type": "Template", "children": [{"template": "A"}]})", true, "A.json", "/children/0/template",
       "the template instances form a cycle: A.json -> A.json"},
      {R"({"$type": "Template", "children": [{"template": "C", "scale": "big"}]})", true, "A.json", "/children/0/scale",
       "expected a Vec3 [x, y, z], found a string"},
      {R"({"$type": "Template", "rotation": [0, 90]})", true, "A.json", "/rotation",
       "expected a rotation in Euler degrees [x, y, z], found a list of 2 numbers"},
      {R"({"$type": "Template", "components": [)", true, "A.json", "", "invalid JSON: parse error at line 1, column 38"},
      {R"({"name": "NoType"})", true, "A.json", "", "the file has no \"$type\""},
      {R"({"$type": "Arsenal"})", true, "A.json", "/$type", "expected a template, found an Arsenal record"},
      {R"({"$type": "Template"})", false, "A.json", "/$type", "expected an Arsenal, found a template"},
      {R"({"$type": "Probe"})", false, "A.json", "/$type", "'Probe' is a component; components live in templates"},
      {R"({"$type": "Arsenal", "weapons": [{"launcher": {"$type": "BurstSeting"}}]})", false, "A.json",
       "/weapons/0/launcher/$type", "unknown type 'BurstSeting' (did you mean 'BurstSetting'?)"},
      {R"({"$type": "Arsenal", "weapons": [{"ammo": -1}]})", false, "A.json", "/weapons/0/ammo",
       "expected an integer in 0..4294967295, found -1"},
      {R"({"$type": "Arsenal", "weapons": [{"crossbow": "C"}]})", false, "A.json", "/weapons/0/crossbow",
       "expected a template whose root node has a Marker, 'C' has none"},
      {R"({"$type": "Arsenal", "scene": 3})", false, "A.json", "/scene",
       "expected a template path or an inline template, found a number"},
      {R"({"$type": "Arsenal", "scene": {"components": [{"type": "Marker", "fields": {"id": []}}]}})", false, "A.json",
       "/scene/components/0/fields/id", "expected an integer, found a list"},
      {R"({"$type": "Arsenal", "scene": {"$type": "Arsenal"}})", false, "A.json", "/scene/$type",
       "a template is written with \"$type\": \"Template\""},
      {R"({"$type": "Arsenal", "fallback": "../Outside"})", false, "A.json", "/fallback",
       "asset paths may not climb out with '..'"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.text);
    // A new directory for each row, so no file from an earlier row can satisfy a reference in this
    // one.
    ScratchDir dir;
    dir.Write("A.json", c.text);
    dir.Write("B.json", R"({"$type": "Arsenal"})");
    dir.Write("C.json", R"({"$type": "Template", "components": [{"type": "Probe"}]})");
    Assets::SetRootDirectory(dir.Path());
    ContentError e = CatchContentError([&] {
      if (c.asTemplate)
        Assets::Load<Template>("A");
      else
        Assets::Load<Arsenal>("A");
    });
    EXPECT_EQ(e.File(), c.file);
    EXPECT_EQ(e.JsonPath(), c.path);
    EXPECT_NE(e.Detail().find(c.detail), std::string::npos) << e.Detail();
    EXPECT_FALSE(Assets::IsLoaded("A"));
  }
}

TEST_F(AssetLoadingTest, PathsStayInsideTheAssetsDirectory) {
  // The first two paths leave the content folder and come back to a file that exists. They are
  // refused all the same, so the rule is about how the path is written, not only where it ends.
  for (const char* path : {"../content/Templates/Crossbow", "Templates/../../content/Templates/Crossbow", "/etc/passwd",
                           "C:/Templates/Crossbow", "Templates\\Crossbow", "", "./"}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(Assets::Load<Template>(path), ContentError);
  }

  // Symbolic links may point around inside the directory, but not out of it.
  ScratchDir outside;
  // These files exist and are valid templates, so a refusal below cannot come from a missing or
  // broken file.
  outside.Write("Secret.json", R"({"$type": "Template"})");
  outside.Write("Dir/Secret.json", R"({"$type": "Template"})");
  ScratchDir dir;
  dir.Write("Real.json", R"({"$type": "Template"})");
  // The target comes first and the link second. Alias stays inside the directory, Leak is a file
  // link out of it, and Linked puts the link in the middle of the path.
  std::filesystem::create_symlink(dir.Path() / "Real.json", dir.Path() / "Alias.json");
  std::filesystem::create_symlink(outside.Path() / "Secret.json", dir.Path() / "Leak.json");
  std::filesystem::create_directory_symlink(outside.Path() / "Dir", dir.Path() / "Linked");
  Assets::SetRootDirectory(dir.Path());

  EXPECT_NE(Assets::Load<Template>("Alias"), nullptr);
  for (const char* path : {"Leak", "Linked/Secret"}) {
    SCOPED_TRACE(path);
    ContentError e = CatchContentError([&] { Assets::Load<Template>(path); });
    // The detail is checked as well as the type, since other faults also raise a ContentError.
    EXPECT_NE(e.Detail().find("leads outside the assets directory"), std::string::npos) << e.Detail();
  }
  // Asking for the linked folder by name is an error, while the listing of the root just below
  // leaves the outward links out without failing.
  EXPECT_THROW(Assets::List("Linked"), ContentError);
  EXPECT_EQ(Assets::List(""), (std::vector<std::string>{"Alias", "Real"})) << "a link out is not listed";
}

TEST_F(AssetLoadingTest, AFolderListsItsAssetsInNameOrder) {
  // Only the folder itself is listed, so Extra/Frame99 is missing until the second call asks for
  // subfolders. There it comes first, because the order is that of the full path and "Extra" sorts
  // before "Frame01".
  EXPECT_EQ(Assets::List("Tutorial/Frames"),
            (std::vector<std::string>{"Tutorial/Frames/Frame01", "Tutorial/Frames/Frame02", "Tutorial/Frames/Frame10"}));
  EXPECT_EQ(Assets::List("Tutorial/Frames/", true),
            (std::vector<std::string>{"Tutorial/Frames/Extra/Frame99", "Tutorial/Frames/Frame01", "Tutorial/Frames/Frame02",
                                      "Tutorial/Frames/Frame10"}));
  // A folder that does not exist gives an empty list; a path that climbs out is an error.
  EXPECT_TRUE(Assets::List("Tutorial/Missing").empty());
  EXPECT_THROW(Assets::List("../assets"), ContentError);
}

// A file type taught by another module (pictures, sounds).
struct Note {
  std::string text;
};

TEST_F(AssetLoadingTest, ARegisteredLoaderTakesItsOwnExtensions) {
  // Extensions are given without the dot. The loader gets the resolved file path and returns a
  // shared pointer to a const object, which the cache then hands out, as the second load shows.
  Assets::RegisterLoader<Note>({"txt"}, [](const std::filesystem::path& file) {
    std::ifstream in(file);
    auto note = std::make_shared<Note>();
    std::getline(in, note->text);
    return std::shared_ptr<const Note>(note);
  });
  auto first = Assets::Load<Note>("Tutorial/Frames/Frame01");
  EXPECT_EQ(first->text, "Frame01");
  EXPECT_EQ(Assets::Load<Note>("Tutorial/Frames/Frame01.txt"), first);
  // Crossbow exists as a .json file, but Note knows only txt, so for this type the asset is
  // missing.
  EXPECT_THROW(Assets::Load<Note>("Templates/Crossbow"), MissingAssetError);
  Assets::UnregisterLoader<Note>();
  // Frame02 has not been loaded as a Note before, so the cache cannot answer and the load has to
  // look for the removed loader.
  EXPECT_THROW(Assets::Load<Note>("Tutorial/Frames/Frame02"), InvalidOperationError);
}

}  // namespace
