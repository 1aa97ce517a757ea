/*
 * Checks the singleton bases, the debug switch and the small text, event and container helpers.
 * The singleton tests derive tiny classes from each base, then create, read and destroy instances
 * while a LogCapture records the messages. Those messages depend on the DebugU switch, which is
 * shared by the whole process, so tests that need them turn it on and leave it off afterwards.
 * Destroyed objects are checked after a stepped frame. The remaining tests call the helpers
 * directly and compare results, mostly from tables of cases.
 */
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "foundation/framework/ActionExtensions.h"
#include "foundation/framework/AutoSingleton.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/DictionaryExtensions.h"
#include "foundation/framework/InternalObjectExtensions.h"
#include "foundation/framework/ListExtensions.h"
#include "foundation/framework/ObjectExtensions.h"
#include "foundation/framework/Singleton.h"
#include "foundation/framework/StaticInstance.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Plimber;

class LoaderLike : public Singleton<LoaderLike> {};
class KeptLike : public Singleton<KeptLike> {
public:
    // The result tells whether this call did the registering; it is false when an earlier read of
    // instance() has already done so.
    void Awake() override { registered = InitSinglenton(true); }
    bool registered = false;
};
class HelperLike : public AutoSingleton<HelperLike> {};
class ManagerLike : public StaticInstance<ManagerLike> {
public:
    void OnInstantiated() override { ++instantiated; }
    // Counts the hook's calls, so a test can tell one creation from several.
    int instantiated = 0;
};

namespace {

// Logging on for the test, back off after.
struct DebugOn {
    DebugOn() {
        // Writing the switch logs a line of its own; this short-lived capture takes it.
        engine::LogCapture quiet;
        DebugU::SetEnabled(true);
    }
    ~DebugOn() {
        engine::LogCapture quiet;
        DebugU::SetEnabled(false);
    }
};

class FrameworkBase : public ::testing::Test {
protected:
    engine::SceneManager& scenes() { return h.engine().scenes(); }
    // A new engine for each test, so scenes and objects made in one do not reach the next.
    testsupport::Harness h;
};

TEST_F(FrameworkBase, ASecondSingletonDestroysItsWholeObjectAndTheFirstKeepsTheRole) {
    DebugOn debug;
    auto* first = engine::GameObject::Create("first")->AddComponent<LoaderLike>();
    engine::LogCapture log;
    auto* second = engine::GameObject::Create("second");
    second->AddComponent<LoaderLike>();
    // Taken before the frame is stepped, while the pointer to the second object can still be used.
    engine::Ref<engine::GameObject> secondRef(second);
    EXPECT_TRUE(log.Contains("[Singleton`1<LoaderLike>] An instance of LoaderLike already exist as first;"));
    // The duplicate's destruction is checked after a frame has passed. The whole object goes, not
    // just the extra component.
    h.StepFrames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(LoaderLike::instance(), first);
    engine::Destroy(&first->gameObject());
    h.StepFrames(1);
    // hasInstance() just asks, whereas instance() also logs a warning when it finds nothing.
    EXPECT_FALSE(LoaderLike::hasInstance());
    EXPECT_EQ(LoaderLike::instance(), nullptr);
    EXPECT_TRUE(
        log.Contains("[Singleton`1<LoaderLike>] An instance of LoaderLike is needed in the scene, but there is none."));
}

TEST_F(FrameworkBase, AnInstanceReadBeforeItsCreationHookIsStillKeptAcrossLoads) {
    // Another component's hook on the same object reads the instance before KeptLike's own hook runs.
    struct EarlyReader : engine::Behaviour {
        KeptLike* seen = nullptr;
        void Awake() override { seen = KeptLike::instance(); }
    };
    scenes().Register("A", [](engine::Scene&) {
        auto* go = engine::GameObject::Create("manager");
        // Both components are added while the object is inactive, so their Awake hooks wait for
        // SetActive(true). EarlyReader was added first and gets its turn first, which produces the
        // early read.
        go->SetActive(false);
        go->AddComponent<EarlyReader>();
        go->AddComponent<KeptLike>();
        go->SetActive(true);
    });
    scenes().Register("B", [](engine::Scene&) {});
    scenes().LoadScene("A");
    KeptLike* kept = KeptLike::instance();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->gameObject().GetComponent<EarlyReader>()->seen, kept);
    // Reading instance() in EarlyReader registered the component, so its own InitSinglenton(true)
    // returned false. The request to be kept must still take effect in that case, which loading B
    // then proves.
    EXPECT_FALSE(kept->registered) << "the hook found itself registered already";
    engine::Ref<KeptLike> ref(kept);
    scenes().LoadScene("B");
    h.StepFrames(1);
    EXPECT_TRUE(ref) << "kept across the load";
    EXPECT_EQ(KeptLike::instance(), kept);
}

TEST_F(FrameworkBase, AnAutoSingletonMakesOneKeptHolderAndAnotherAfterDispose) {
    DebugOn debug;
    engine::LogCapture log;
    EXPECT_FALSE(HelperLike::hasInstance());
    HelperLike* a = HelperLike::instance();
    EXPECT_EQ(HelperLike::instance(), a);
    EXPECT_EQ(a->name(), "_HelperLike");
    // Living in the persistent scene is what lets the holder outlast scene loads.
    EXPECT_EQ(a->gameObject().scene(), scenes().PersistentScene());
    // Two reads, one message: the second read found the existing instance.
    EXPECT_EQ(
        log.Count("[AutoSingleton`1<HelperLike>] An instance of HelperLike has been instantiated as _HelperLike;"), 1);
    engine::GameObject* firstHolder = &a->gameObject();
    // Dispose removes the component and leaves its game object behind. The next read does not
    // reuse that object but makes another with the same name.
    HelperLike::Dispose();
    EXPECT_TRUE(log.Contains("[AutoSingleton`1<HelperLike>] An instance of HelperLike has been disposed;"));
    h.StepFrames(1);
    EXPECT_FALSE(HelperLike::hasInstance());
    HelperLike* b = HelperLike::instance();
    // The first holder is still alive, so its address cannot have been given to the new one and
    // comparing pointers is meaningful.
    EXPECT_NE(&b->gameObject(), firstHolder);
    EXPECT_EQ(b->name(), "_HelperLike");
    int holders = 0;
    // Objects that were destroyed but are still listed are skipped by IsAlive(); each match adds
    // 1.
    for (const auto& o : h.engine().objects())
        holders += o->IsAlive() && o->name() == "_HelperLike";
    EXPECT_EQ(holders, 2) << "the emptied first holder remains";
}

TEST(StaticInstance, MadeOnFirstReadOnceAndForGood) {
    DebugOn debug;
    engine::LogCapture log;
    // This must be the first use of ManagerLike in the process, because the check expects that no
    // instance exists yet.
    EXPECT_FALSE(ManagerLike::hasInstance());
    ManagerLike& m = ManagerLike::instance();
    EXPECT_TRUE(ManagerLike::hasInstance());
    EXPECT_EQ(&ManagerLike::instance(), &m);
    EXPECT_EQ(m.instantiated, 1);
    EXPECT_EQ(log.Count("[StaticInstance`1<ManagerLike>] Instantiated"), 1);
}

TEST(DebugU, WritingTheSwitchAlwaysLogsItAndTheSingletonLinesFollowIt) {
    engine::LogCapture log;
    DebugU::SetEnabled(false);
    // Writing the same value again is logged again, hence two lines.
    DebugU::SetEnabled(false);
    EXPECT_EQ(log.Count("[DebugU] DebugU disabled;"), 2);
    EXPECT_FALSE(DebugU::enabled());
    {
        testsupport::Harness h;
        // Drops whatever was logged up to here, so the following check sees the read of instance()
        // alone.
        log.Clear();
        EXPECT_EQ(LoaderLike::instance(), nullptr);
        EXPECT_EQ(log.Text(), "") << "switched off: no warning";
    }
    DebugU::SetEnabled(true);
    EXPECT_TRUE(log.Contains("[DebugU] DebugU enabled;"));
    EXPECT_TRUE(DebugU::enabled());
    // Left off for the tests that follow, since the switch outlives this one.
    DebugU::SetEnabled(false);
}

TEST(ActionExtensions, FireIsNullSafeAndBitTestsIncludeTheSignBit) {
    // The cast gives the null pointer a type, without which the event overload could not be
    // chosen.
    ActionExtensions::Fire(static_cast<engine::Event<int>*>(nullptr), 1);
    ActionExtensions::Fire(std::function<void(int, bool)>(), 1, true);
    engine::Event<int, bool> ev;
    ActionExtensions::Fire(ev, 1, true); // no listeners
    int got = 0;
    ev.Add([&](int v, bool b) { got = b ? v : -v; });
    ActionExtensions::Fire(&ev, 4, true);
    EXPECT_EQ(got, 4);
    struct Case {
        int flags, flag;
        bool set;
    };
    // A flag counts as set when at least one bit is shared: 6 & 3 is 2, so the answer is true
    // although bit 0 is missing. A flag of 0 shares nothing, even with -1. INT32_MIN is the sign
    // bit alone, where the result is negative, so a test for greater than zero would miss it.
    const Case cases[] = {
        {0, 0, false},         {-1, 0, false}, {5, 4, true}, {5, 2, false}, {INT32_MIN, INT32_MIN, true},
        {-1, INT32_MIN, true}, {6, 3, true}};
    for (const Case& c : cases)
        EXPECT_EQ(ActionExtensions::BitwiseComparisson(c.flags, c.flag), c.set) << c.flags << " & " << c.flag;
}

// The static member plimberClass is what the prefix code looks for; its type decides the colour
// shown in the editor.
struct Tagged {
    static constexpr PlimberClass plimberClass{Internal::GeneralClassType::InstantiatedController};
};
template <class A, class B> struct Pair {};
namespace inner {
struct Plain {};
} // namespace inner

TEST(ClassLogPrefix, ShortNamesEnclosingsAndEditorColours) {
    using Internal::ObjectExtensions;
    // The namespace is left out of the name.
    EXPECT_EQ(ObjectExtensions::GetClassLogPrefix<inner::Plain>(EnclosingType::Brackets), "[Plain]");
    EXPECT_EQ(ObjectExtensions::GetClassLogPrefix<Singleton<LoaderLike>>(EnclosingType::None), "Singleton`1");
    using Nested = Pair<int, std::map<int, int>>;
    // The number after the backtick counts the template's own arguments. Pair has two, and those
    // inside the nested map are not added.
    EXPECT_EQ(ObjectExtensions::GetClassLogPrefix<Nested>(EnclosingType::Braces), "{Pair`2}");
    EXPECT_EQ(ObjectExtensions::GetClassLogPrefix<Tagged>(EnclosingType::Parentheses), "(Tagged)");
    EXPECT_EQ(ObjectExtensions::GetClassLogPrefix<Tagged>(EnclosingType::AngleBrackets), "<Tagged>");
    // A value outside the enumeration gives the bare name without brackets.
    EXPECT_EQ(ObjectExtensions::GetClassLogPrefix<Tagged>(static_cast<EnclosingType>(9)), "Tagged");
    LoaderLike probe;
    const engine::Behaviour& asBase = probe;
    // The name comes from the object's real type, although the reference is to the base class.
    EXPECT_EQ(ObjectExtensions::GetObjectClassLogPrefix(asBase, EnclosingType::Brackets), "[LoaderLike]");

    auto& info = engine::ApplicationInfo::Get();
    info.isEditor = true;
    EXPECT_EQ(ObjectExtensions::GetClassLogPrefix<Tagged>(EnclosingType::Brackets), "[<color=#FFCD22>Tagged</color>]");
    EXPECT_EQ(ObjectExtensions::GetClassLogPrefix<DebugU>(EnclosingType::None), "<color=#A082FF>DebugU</color>");
    // Plain declares no plimberClass, so it stays uncoloured even in the editor.
    EXPECT_EQ(ObjectExtensions::GetClassLogPrefix<inner::Plain>(EnclosingType::None), "Plain");
    EXPECT_TRUE(DebugU::enabled()) << "always on in the editor";
    // The flag is process-wide; left on, it would colour the prefixes in later tests.
    info.isEditor = false;
    // LoaderLike declares no attribute itself and gets this one from its Singleton base.
    EXPECT_EQ(Plimber::ObjectExtensions::GetClassAttribute<LoaderLike>()->type, Internal::GeneralClassType::Abstract);
    EXPECT_EQ(Plimber::ObjectExtensions::GetClassAttribute<inner::Plain>(), nullptr);
}

TEST(TextForms, ListsAndDictionariesAndMerge) {
    struct Case {
        std::string text, expected;
    };
    const std::vector<std::string> two{"a", "b"};
    const std::vector<int> none;
    const std::map<std::string, int> dict{{"a", 1}, {"b", 2}};
    // Commas at the very end of the joined text are trimmed, including the element's own: "x,"
    // keeps its comma in front of the separator, while "y,," ends up as "y".
    const std::vector<std::string> commas{"x,", "y,,"};
    const Case cases[] = {
        {ListExtensions::ToStringFull(two, false), "{ [0]a, [1]b }"},
        {ListExtensions::ToStringFull(two, true), "{\n   [0]a,\n   [1]b\n}"},
        {ListExtensions::ToStringFull(none, false), "{ }"},
        {ListExtensions::ToStringFull(none, true), "{\n}"},
        {ListExtensions::ToStringFull(commas, false), "{ [0]x,, [1]y }"},
        {ListExtensions::ToStringFull(std::vector<bool>{true, false}, false), "{ [0]True, [1]False }"},
        {DictionaryExtensions::ToStringFull(dict, false), "{ {a, 1}, {b, 2} }"},
        {DictionaryExtensions::ToStringFull(std::map<int, int>{}, true), "{\n}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);

    std::map<std::string, int> into{{"c", 3}};
    std::map<std::string, int> other{{"a", 1}, {"c", 9}, {"d", 4}};
    // The map is walked in key order: a is added, c is already there and throws, and d is not
    // reached. The old value 3 of c survives.
    EXPECT_THROW(DictionaryExtensions::Merge(into, other), std::invalid_argument);
    EXPECT_EQ(into, (std::map<std::string, int>{{"a", 1}, {"c", 3}}))
        << "stops at the duplicate, keeps what came before";

    std::vector<std::vector<int>> nested{{1, 2}};
    auto copy = Plimber::ObjectExtensions::DeepClone(nested);
    // Changing the inner vector of the copy must not show in the source, which a copy sharing its
    // inner lists would fail.
    copy[0][0] = 9;
    EXPECT_EQ(nested[0][0], 1);
}

} // namespace
