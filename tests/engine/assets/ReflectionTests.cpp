// Field encodings, inheritance, polymorphic records, enums and the panel's field access.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "AssetsTestSupport.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/TypeDescription.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/WriteContext.h"

using namespace Engine;
using namespace AssetsTest;

namespace {

// Structural equality with a tolerance on numbers (Euler angles and colour bytes come back
// through float arithmetic).
bool JsonNear(const Json& a, const Json& b) {
  // Must come before the type check: the same number can be stored as an integer on one side and
  // as a float on the other, as with 1 and 1.0. Going through double loses the last digit of
  // values above 2^53, so the exact check of the big integer is left to the row's own predicate.
  if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) < 1e-4;
  // Equal sizes make the index loop below stay within both lists.
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!JsonNear(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    // Since both objects have the same number of keys, finding each key of a in b is enough; b
    // cannot have an extra one.
    for (const auto& [key, value] : a.items())
      if (!b.contains(key) || !JsonNear(value, b[key])) return false;
    return true;
  }
  // What remains here, such as strings, booleans and null, must match exactly.
  return a == b;
}

const TypeDescription& AllKindsType() { return *TypeRegistry::Find("AllKinds"); }

// Reads the given fields into target and leaves the others as they were. "case" stands in for a
// file name and is what a ContentError reports as its file. The error is passed on to the caller.
void ReadInto(AllKinds& target, const Json& fields) {
  ReadContext context("case");
  AllKindsType().ReadFields(&target, fields, context);
}

// One field of AllKinds with a value to read, the JSON expected when it is written, and a check on
// the C++ value.
struct KindCase {
  const char* field;
  Json in;
  Json out;  // what the field writes back
  FieldKind kind;
  // Runs twice, after the first read and after reading back what was written, so it must look only
  // at the object it is given.
  std::function<bool(const AllKinds&)> holds;
};

// Uses the named layers from the base fixture: "Enemy" and "Player" in the tables below read as 8
// and 9 because SetUp named them.
class ReflectionTest : public AssetsTestBase {};

TEST_F(ReflectionTest, EveryFieldKindReadsWritesAndReadsBack) {
  const float inf = std::numeric_limits<float>::infinity();
  // Where in and out differ, the field accepts several forms and writes one. Mode 1 comes back as
  // "Patrol"; a mask of -1 sets all 32 bits and comes back as 4294967295; a box from 0,0,0 to
  // 2,4,6 comes back as center 1,2,3 and extents 1,2,3; curve keys given at times 1 and 0 come
  // back sorted by time. Missing record fields are written with their defaults.
  const std::vector<KindCase> cases = {
      {"flag", true, true, FieldKind::Bool, [](const AllKinds& v) { return v.flag; }},
      {"count", -42, -42, FieldKind::Integer, [](const AllKinds& v) { return v.count == -42; }},
      {"small", 255.0, 255, FieldKind::Integer, [](const AllKinds& v) { return v.small == 255; }},
      {"big", 9007199254740993LL, 9007199254740993LL, FieldKind::Integer,
       [](const AllKinds& v) { return v.big == 9007199254740993LL; }},
      {"ratio", 0.1, 0.1, FieldKind::Float, [](const AllKinds& v) { return v.ratio == 0.1f; }},
      {"ratio", -2.5, -2.5, FieldKind::Float, [](const AllKinds& v) { return v.ratio == -2.5f; }},
      {"precise", 0.1, 0.1, FieldKind::Float, [](const AllKinds& v) { return v.precise == 0.1; }},
      {"label", "Bow", "Bow", FieldKind::String, [](const AllKinds& v) { return v.label == "Bow"; }},
      {"mode", "Attack", "Attack", FieldKind::Enum, [](const AllKinds& v) { return v.mode == Mode::Attack; }},
      {"mode", 1, "Patrol", FieldKind::Enum, [](const AllKinds& v) { return v.mode == Mode::Patrol; }},
      {"layer", "Enemy", "Enemy", FieldKind::LayerNumber, [](const AllKinds& v) { return v.layer == 8; }},
      {"layer", 3, 3, FieldKind::LayerNumber, [](const AllKinds& v) { return v.layer == 3; }},
      {"mask", Json::array({"Player", "Enemy"}), Json::array({"Enemy", "Player"}), FieldKind::LayerSet,
       [](const AllKinds& v) { return v.mask.bits == ((1u << 8) | (1u << 9)); }},
      {"mask", -1, 4294967295u, FieldKind::LayerSet, [](const AllKinds& v) { return v.mask == LayerSet::All(); }},
      {"size", Json{{"x", 1}, {"y", 2}}, Json::array({1, 2}), FieldKind::Vec2,
       [](const AllKinds& v) { return v.size == Vec2(1, 2); }},
      {"offset", Json::array({1, 2, 3}), Json::array({1, 2, 3}), FieldKind::Vec3,
       [](const AllKinds& v) { return v.offset == Vec3(1, 2, 3); }},
      {"turn", Json::array({10, 90, 0}), Json::array({10, 90, 0}), FieldKind::Quat,
       [](const AllKinds& v) { return Quat::Angle(v.turn, Quat::Euler(10, 90, 0)) < 1e-3f; }},
      {"tint", "#FF800080", Json::array({1, 128 / 255.0, 0, 128 / 255.0}), FieldKind::Rgba,
       [](const AllKinds& v) { return v.tint == Rgba::FromBytes(255, 128, 0, 128); }},
      {"tint", Json::array({0.5, 0.25, 1}), Json::array({0.5, 0.25, 1, 1}), FieldKind::Rgba,
       [](const AllKinds& v) { return v.tint == Rgba(0.5f, 0.25f, 1.0f, 1.0f); }},
      {"box", Json{{"min", {0, 0, 0}}, {"max", {2, 4, 6}}}, Json{{"center", {1, 2, 3}}, {"extents", {1, 2, 3}}},
       FieldKind::Box3, [](const AllKinds& v) { return v.box.Max() == Vec3(2, 4, 6); }},
      {"curve", Json::array({Json::array({1, 2, 0.5, "Infinity"}), Json::array({0, 0})}),
       Json::array({Json::array({0, 0}), Json::array({1, 2, 0.5, "Infinity"})}), FieldKind::Curve,
       [inf](const AllKinds& v) { return v.curve.Length() == 2 && v.curve.LastKey().outTangent == inf; }},
      {"numbers", Json::array({3, 1, 2}), Json::array({3, 1, 2}), FieldKind::List,
       [](const AllKinds& v) { return v.numbers == std::vector<int>{3, 1, 2}; }},
      {"weights", Json::array({0.5, 1, 2}), Json::array({0.5, 1, 2}), FieldKind::List,
       [](const AllKinds& v) { return v.weights[2] == 2.0f; }},
      {"ranges", Json::array({Json{{"min", 1}}, Json{{"max", 4}}}),
       Json::array({Json{{"min", 1}, {"max", 0}}, Json{{"min", 0}, {"max", 4}}}), FieldKind::List,
       [](const AllKinds& v) { return v.ranges.size() == 2 && v.ranges[1].max == 4; }},
      {"range", Json{{"$type", "Range"}, {"min", 2}}, Json{{"min", 2}, {"max", 0}}, FieldKind::Record,
       [](const AllKinds& v) { return v.range.min == 2; }},
      {"item", Json{{"$type", "Weapon"}, {"weaponName", "Bow"}, {"launcher", {{"$type", "BurstSetting"}, {"count", 2}}}},
       Json{{"$type", "Weapon"},
            {"itemName", ""},
            {"weaponName", "Bow"},
            {"ammo", 0},
            {"view", {{"level", 0}, {"tint", {1, 1, 1, 1}}}},
            {"launcher", {{"$type", "BurstSetting"}, {"bulletSpeed", 0}, {"bulletDamage", 0}, {"count", 2}}},
            {"crossbow", nullptr}},
       FieldKind::PolymorphicRecord,
       [](const AllKinds& v) {
         auto* weapon = dynamic_cast<const Weapon*>(v.item.get());
         // The null check comes first, so an item of another type makes the predicate false
         // instead of being dereferenced.
         return weapon != nullptr && weapon->weaponName == "Bow" &&
                dynamic_cast<const BurstSetting*>(weapon->launcher.get())->count == 2;
       }},
      {"item", nullptr, nullptr, FieldKind::PolymorphicRecord, [](const AllKinds& v) { return v.item == nullptr; }},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.in.dump());
    const FieldDescription* field = AllKindsType().FindField(c.field);
    // An ASSERT leaves the whole test, not just this row, as the lines below cannot run without
    // the field.
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Kind(), c.kind);

    // A new object for each row, since several rows use the same field and a value left from an
    // earlier one could hide a failed read.
    AllKinds value;
    ReadInto(value, Json{{c.field, c.in}});
    EXPECT_TRUE(c.holds(value));
    Json written = field->Write(&value, WriteContext());
    EXPECT_TRUE(JsonNear(written, c.out)) << written.dump();

    // Reads into another untouched object, so the predicate can hold only if the written JSON
    // carries the whole value. This matters most where the written form is not the one that was
    // read.
    AllKinds again;
    ReadInto(again, Json{{c.field, written}});
    EXPECT_TRUE(c.holds(again)) << "reading back " << written.dump();
  }
}

TEST_F(ReflectionTest, BadValuesNameTheJsonPathAndTheExpectation) {
  // Each row holds the fields to read, the JSON path to be blamed and a part of the message. The
  // path goes down to the element at fault, as in /offset/1 for a bad number in a vector, but
  // stops at the value itself when its shape is wrong, as in /offset for a vector with two
  // numbers.
  const std::vector<std::tuple<Json, std::string, std::string>> cases = {
      {Json{{"count", "3"}}, "/count", "expected an integer, found a string"},
      {Json{{"count", 1.5}}, "/count", "expected an integer, found 1.5"},
      {Json{{"small", 300}}, "/small", "expected an integer in 0..255, found 300"},
      {Json{{"ratio", true}}, "/ratio", "expected a number, found a boolean"},
      {Json{{"ratio", 1e300}}, "/ratio", "within the range of a float"},
      // Content numbers are finite: no field reads NaN or an infinity (a curve's tangent may be
      // infinite, a step, but not NaN).
      {Json{{"ratio", "NaN"}}, "/ratio", "expected a finite number, found \"NaN\""},
      {Json{{"ratio", "Infinity"}}, "/ratio", "expected a finite number, found \"Infinity\""},
      {Json{{"precise", "-Infinity"}}, "/precise", "expected a finite number, found \"-Infinity\""},
      {Json{{"offset", {1, "NaN", 3}}}, "/offset/1", "expected a finite number"},
      {Json{{"weights", {1, 2, "Infinity"}}}, "/weights/2", "expected a finite number"},
      {Json{{"curve", Json::array({Json::array({"Infinity", 1})})}}, "/curve/0/0", "expected a finite number"},
      {Json{{"curve", Json::array({Json::array({0, 1, 0, "NaN"})})}}, "/curve/0/3", "found \"NaN\""},
      {Json{{"mode", "Sleep"}}, "/mode", "unknown Mode 'Sleep' (expected one of Idle, Patrol, Attack)"},
      {Json{{"mode", 3}}, "/mode", "no Mode has the value 3"},
      {Json{{"layer", "Nope"}}, "/layer", "unknown layer 'Nope'"},
      {Json{{"layer", 40}}, "/layer", "expected an integer in 0..31, found 40"},
      {Json{{"mask", {"Enemy", "Ghost"}}}, "/mask/1", "unknown layer 'Ghost'"},
      {Json{{"offset", {1, 2}}}, "/offset", "expected a Vec3 [x, y, z], found a list of 2 numbers"},
      {Json{{"offset", {1, "y", 3}}}, "/offset/1", "expected a number, found a string"},
      {Json{{"tint", "#12345"}}, "/tint", "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"#12345\""},
      {Json{{"box", {{"min", {0, 0, 0}}}}}, "/box", "or as min and max"},
      {Json{{"curve", {{0}}}}, "/curve/0", "expected a curve key [time, value]"},
      {Json{{"weights", {1, 2}}}, "/weights", "expected a list of 3 items, found 2"},
      {Json{{"numbers", 4}}, "/numbers", "expected a list, found a number"},
      {Json{{"ranges", {{{"min", 1}, {"mx", 2}}}}}, "/ranges/0/mx", "unknown field 'mx' of Range (did you mean 'max'?)"},
      {Json{{"range", {{"$type", "Setting"}}}}, "/range/$type", "this value holds a Range"},
      {Json{{"labl", "x"}}, "/labl", "unknown field 'labl' of AllKinds (did you mean 'label'?)"},
      {Json{{"item", {{"weaponName", "Bow"}}}}, "/item", "expected a \"$type\" naming a kind of NamedItem"},
      {Json{{"item", {{"$type", "NamedItem"}}}}, "/item/$type", "'NamedItem' is abstract"},
      {Json{{"item", {{"$type", "Range"}}}}, "/item/$type", "'Range' is not a kind of NamedItem"},
      {Json{{"item", {{"$type", "Weapn"}}}}, "/item/$type", "unknown type 'Weapn' (did you mean 'Weapon'?)"},
      {Json{{"item", {{"$type", "Weapon"}, {"launcher", {{"$type", "BurstSetting"}, {"count", "many"}}}}}},
       "/item/launcher/count", "expected an integer, found a string"},
  };
  for (const auto& c : cases) {
    const auto& [fields, path, detail] = c;
    SCOPED_TRACE(fields.dump());
    AllKinds value;
    // Takes the fields from the tuple again because a lambda cannot capture a structured binding
    // before C++20.
    ContentError e = CatchContentError([&] { ReadInto(value, std::get<0>(c)); });
    EXPECT_EQ(e.File(), "case");
    EXPECT_EQ(e.JsonPath(), path);
    EXPECT_NE(e.Detail().find(detail), std::string::npos) << e.Detail();
    // The text of what() joins the three parts as file, path and detail, for example "case:
    // /count: " followed by the expectation.
    EXPECT_NE(std::string(e.what()).find("case: " + path + ": "), std::string::npos) << e.what();
  }
}

TEST_F(ReflectionTest, DeclaredRangesRefuseNumbersOutsideThemAtTheValuesPath) {
  // Fetched by C++ type, not by registered name as in the other tests.
  const TypeDescription& type = DescriptionOf<Bounded>();
  struct Case {
    Json fields;
    const char* path;    // "" when the fields read
    // A part of the expected message; left empty, like the path, for rows that must read without
    // an error.
    const char* detail;
  };
  // The first two rows sit on the limits: 64 and 1 for count, 0 for delay and 1 and 0 for share
  // are all accepted, while 0 for speed is not, its limit being exclusive. A vector out of range
  // is reported at the field, as /scale, but a list names the element, as /waits/2.
  const std::vector<Case> cases = {
      {Json{{"speed", 0.5}, {"count", 64}, {"delay", 0}, {"shots", 10}, {"fall", -1}, {"share", 1}}, "", ""},
      {Json{{"scale", {0.1, 2, 3}}, {"waits", {0, 1.5}}, {"count", 1}, {"share", 0}}, "", ""},
      {Json{{"speed", 0}}, "/speed", "expected a number more than 0, found 0"},
      {Json{{"speed", -3}}, "/speed", "expected a number more than 0, found -3"},
      // A number too small for a float reads as 0, and is refused as 0.
      {Json{{"speed", 1e-60}}, "/speed", "more than 0, found 0"},
      {Json{{"count", 0}}, "/count", "expected a number from 1 to 64, found 0"},
      {Json{{"count", 1000000}}, "/count", "expected a number from 1 to 64, found 1000000"},
      {Json{{"delay", -0.5}}, "/delay", "expected a number 0 or more, found -0.5"},
      {Json{{"shots", 11}}, "/shots", "from 1 to 10"},
      {Json{{"scale", {1, 0, 1}}}, "/scale", "more than 0, found 0"},
      {Json{{"waits", {1, 2, -1}}}, "/waits/2", "0 or more, found -1"},
      {Json{{"fall", 0}}, "/fall", "expected a number less than 0, found 0"},
      {Json{{"share", 1.5}}, "/share", "from 0 to 1"},
      // The record's own check reports inside the record, under the path the record sits at.
      {Json{{"first", 3}, {"last", 2}}, "/last", "expected last to be first (3) or more"},
      {Json{{"texture", "Sprites/Spark"}}, "", ""},
      {Json{{"texture", ""}}, "", ""},
      {Json{{"texture", "/etc/passwd"}}, "/texture", "absolute path"},
      {Json{{"texture", "../../secret"}}, "/texture", "'..'"},
      {Json{{"texture", "Sprites\\Spark"}}, "/texture", "use '/'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields.dump());
    Bounded value;
    // Starts the context inside a holder, as for a record nested in a file. Every reported path
    // must then carry that prefix: a bad speed is at /holder/speed.
    ReadContext context("Configs/Bounded.json", "/holder");
    if (std::string(c.path).empty()) {
      EXPECT_NO_THROW(type.ReadRecord(&value, c.fields, context));
      // These rows end here, since CatchContentError would count the absence of an error as a
      // failure.
      continue;
    }
    ContentError e = CatchContentError([&] { type.ReadRecord(&value, c.fields, context); });
    EXPECT_EQ(e.File(), "Configs/Bounded.json");
    EXPECT_EQ(e.JsonPath(), std::string("/holder") + c.path);
    EXPECT_NE(e.Detail().find(c.detail), std::string::npos) << e.Detail();
  }

  // A value the panel sets that is out of range leaves the field as it was.
  Bounded value;
  // Set to a value that is neither the refused -1 nor the 2 assigned later, so each check below
  // can tell which write took effect.
  value.speed = 4.0f;
  ReadContext context("panel");
  EXPECT_THROW(type.FindField("speed")->Assign(&value, Json(-1), context), ContentError);
  EXPECT_EQ(value.speed, 4.0f);
  // The same context is used again after the refused value, so a failed assignment must not spoil
  // it for the next one.
  type.FindField("speed")->Assign(&value, Json(2), context);
  EXPECT_EQ(value.speed, 2.0f);
  // The range is there for whoever shows the field.
  const NumberRange* range = type.FindField("count")->GetAttribute<NumberRange>();
  ASSERT_NE(range, nullptr);
  // The limits are doubles even though count takes whole numbers. They are the same 1 and 64 that
  // the messages above quote.
  EXPECT_EQ(range->Min(), 1.0);
  EXPECT_EQ(range->Max(), 64.0);
}

TEST_F(ReflectionTest, ADerivedTypeListsItsBaseFieldsFirstAndHidesTheOnesItRedeclares) {
  const TypeDescription& fast = *TypeRegistry::Find("FastMover");
  const TypeDescription& mover = *TypeRegistry::Find("Mover");
  // Compared by address: the base link leads to the same description that the registry finds by
  // name.
  EXPECT_EQ(fast.Base(), &mover);
  EXPECT_TRUE(fast.DerivesFrom(mover));
  EXPECT_FALSE(mover.DerivesFrom(fast));
  // The base brings layer and speed, but FastMover declares a speed of its own. The name therefore
  // appears once, among the derived fields, and not at the place the base gave it.
  EXPECT_EQ(fast.FieldNames(), (std::vector<std::string>{"layer", "boost", "speed"}));
  // Owner tells which class declared the field found, so speed leads to FastMover and the
  // inherited layer still to Mover.
  EXPECT_EQ(&fast.FindField("speed")->Owner(), &fast);
  EXPECT_EQ(&fast.FindField("layer")->Owner(), &mover);
  // The base keeps its own speed with its attributes; hiding applies only to lookups through the
  // derived type. An attribute the field does not have gives null.
  EXPECT_EQ(mover.FindField("speed")->GetAttribute<HeaderAttribute>()->Text(), "Motion");
  EXPECT_EQ(mover.FindField("speed")->GetAttribute<LayerNumberAttribute>(), nullptr);

  // Writes reach the right member: the base's layer, the derived class's own speed.
  FastMover* component = world.CreateNode("Mover")->AddComponent<FastMover>();
  // Finds the description from the object itself. It must be FastMover's, or the writes below
  // would go to other members.
  ASSERT_EQ(TypeRegistry::FindFor(*component), &fast);
  fast.SetField(*component, "layer", "Player");
  fast.SetField(*component, "speed", 4);
  EXPECT_EQ(component->layer, 9);
  EXPECT_EQ(component->speed, 4.0f);
  // The qualified name reaches the hidden base member, which must still have its starting value
  // after the write of 4 to the derived one.
  EXPECT_EQ(component->Mover::speed, 2.0f);
  // The layer was stored as 9 and is given back by name. boost was never written here, so 1.5 is
  // its default.
  EXPECT_EQ(fast.GetFields(*component), (Json{{"layer", "Player"}, {"boost", 1.5}, {"speed", 4.0}}));
}

TEST_F(ReflectionTest, PanelWritesResolveReferencesInTheTreeAndLeaveBadValuesUnapplied) {
  // Builds Root > Body > Arm in the live world, with the Probe on Arm, so that references are
  // resolved among existing nodes and not while a template loads.
  SceneNode* root = world.CreateNode("Root");
  SceneNode* body = world.CreateNode("Body", root);
  Probe* probe = world.CreateNode("Arm", body)->AddComponent<Probe>();
  const TypeDescription& type = *TypeRegistry::FindFor(*probe);

  // Body is the parent of Arm, not a child, and is still found by its plain name. A "." means the
  // node the Probe itself sits on, as the check after the failed write shows.
  type.SetField(*probe, "target", "Body");
  EXPECT_EQ(probe->target.Get(), body);
  EXPECT_EQ(type.GetField(*probe, "target"), "Body");
  type.SetField(*probe, "target", ".");
  EXPECT_EQ(type.GetField(*probe, "target"), ".");

  probe->speed = 3.0f;
  // Conversion comes before storing, so text given to a number throws and the 3 stays.
  EXPECT_THROW(type.SetField(*probe, "speed", "fast"), ContentError);
  EXPECT_EQ(probe->speed, 3.0f);
  ContentError missing = CatchContentError([&] { type.SetField(*probe, "target", "Body/Nowhere"); });
  EXPECT_EQ(missing.Detail(), "no node at 'Body/Nowhere' in this template");
  // The failed path must leave the reference on Arm, where "." had put it, and not clear it.
  EXPECT_EQ(probe->target.Get(), probe->Node());
  EXPECT_THROW(type.GetField(*probe, "sped"), ContentError);

  // A list changes only when every element reads.
  AllKinds value;
  // The list assigned below has a first element that reads and a second that does not. Keeping {7}
  // shows that elements are not put into the field one at a time.
  value.numbers = {7};
  ReadContext context("panel");
  EXPECT_THROW(AllKindsType().FindField("numbers")->Assign(&value, Json::array({1, "x"}), context), ContentError);
  EXPECT_EQ(value.numbers, std::vector<int>{7});
}

TEST_F(ReflectionTest, EnumNamesAndKindsAreThereForThePanel) {
  const FieldDescription& mode = *TypeRegistry::Find("Probe")->FindField("mode");
  // Only enum fields are expected to have this description; the lines below dereference it.
  ASSERT_NE(mode.Codec().Enum(), nullptr);
  EXPECT_EQ(mode.Codec().Enum()->Names(), (std::vector<std::string>{"Idle", "Patrol", "Attack"}));
  // Attack is third in the list but has the value 5, so a position in Names() must not be used as
  // the enum's value. The gap is also why the number 3 is refused as a Mode above.
  EXPECT_EQ(mode.Codec().Enum()->ValueOf("Attack"), 5);
  const FieldDescription& ranges = *AllKindsType().FindField("ranges");
  EXPECT_EQ(ranges.Codec().TypeName(), "List<Range>");
  // The element's codec leads to the same Range description the registry holds, which lets a panel
  // show the fields of each list entry.
  EXPECT_EQ(ranges.Codec().Element()->Record(), TypeRegistry::Find("Range"));
  // The same length that makes a list of two weights an error in the table of bad values.
  EXPECT_EQ(AllKindsType().FindField("weights")->Codec().FixedLength(), 3);
  EXPECT_EQ(TypeRegistry::Find("Probe")->FindField("tagged")->Codec().TypeName(), "Ref<ITagged>");
  EXPECT_EQ(TypeRegistry::Find("Weapon")->FindField("crossbow")->Codec().TypeName(), "TemplateRef<Marker>");
}

// This type and the next exist only to be registered under one name, so they have no fields.
struct TwinA {
  ENGINE_REFLECTED(TwinA) {}
};
struct TwinB {
  ENGINE_REFLECTED(TwinB) {}
};
// Registration runs while the program starts, before any test. The clash therefore has to wait for
// a lookup of "Twin", where it can be caught; the other names in this program stay usable.
ENGINE_REGISTER_TYPE_NAMED("Twin", TwinA);
ENGINE_REGISTER_TYPE_NAMED("Twin", TwinB);

TEST_F(ReflectionTest, TypeNamesAreShortAndUnique) {
  EXPECT_THROW(TypeRegistry::Find("Twin"), InvalidOperationError);
  // Namespaces are dropped inside the template arguments too, not only in front of the outer name.
  EXPECT_EQ(TypeRegistry::ShortName("Corvane::Gameplay::BaseLauncherWithSetting<Corvane::Gameplay::BurstSetting>"),
            "BaseLauncherWithSetting<BurstSetting>");
  // The way back, from a C++ type to the name under which Find knows it.
  EXPECT_EQ(TypeRegistry::NameOf(typeid(Probe)), "Probe");
}

}  // namespace
