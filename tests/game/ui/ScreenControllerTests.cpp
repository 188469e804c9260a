/*
 * Drives the screen controller through a loaded interface: it shows and hides screens, presses
 * buttons and opens and closes popups. Screens are cached, one for each exact class, and switched
 * on and off, while a popup is made anew for each showing and destroys itself after its closing
 * animation. Raising a button's event runs its handlers at once, but taps, held keys, animations
 * and destruction need frames to pass. The fixture points the global asset root at the test data
 * and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "UiTestViews.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Errors.h"
#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/ScreenController.h"
#include "support/TestWorld.h"

namespace Corvane::UI::Testing {
namespace {

using Common::BasePopup;
using Common::BaseScreen;
using Common::ScreenController;

// The interface of tests/data/ui/UI/Interface.json in a fresh world with scripted input and
// the UI system, on the 1080 x 1920 reference screen.
class ScreensTest : public Corvane::Testing::WorldTest {
 protected:
  // The order matters: the old root is saved before it is replaced, the new root must be set
  // before the template is loaded, and the controller can be fetched only once the template has
  // been instantiated.
  void SetUp() override {
    Engine::Screen::Reset();
    previousRoot_ = Engine::Assets::RootDirectory();
    Engine::Assets::SetRootDirectory(std::filesystem::path(CORVANE_TEST_DATA_DIR) / "ui");
    Engine::Assets::Load<Engine::Template>("UI/Interface")->Instantiate();
    controller = ScreenController::Instance();
    // A fatal failure here makes the test framework skip the test body, so the tests can use
    // controller without checking it.
    ASSERT_NE(controller, nullptr);
  }
  // The asset root is global and outlives the fixture, so without this later tests in the same
  // process would look for their assets in the ui directory.
  void TearDown() override { Engine::Assets::SetRootDirectory(previousRoot_); }

  // Long enough for either popup animation to play to its end.
  void AnimationEnds() { Frames(40); }

  // These initializers run before SetUp, so the scripted input and the UI system are in place when
  // the interface is instantiated. They need world, which the base class has already built.
  Engine::ScriptedInput& script = Engine::ScriptedInput::Install(world);
  Engine::UiSystem& ui = *world.AddSystem<Engine::UiSystem>(world);
  // Not owned: the controller lives on a node of the world and goes when that node is destroyed.
  ScreenController* controller = nullptr;

 private:
  std::filesystem::path previousRoot_;
};

// --- screens ---------------------------------------------------------------------------------

TEST_F(ScreensTest, ShowingTheCurrentClassAgainReshowsTheSameInstance) {
  // The first showing creates the screen under the controller's canvas and enables it once.
  auto* menu = controller->ShowScreen<TestMenuScreen>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->enables, 1);
  EXPECT_EQ(menu->Node()->Parent(), controller->Canvas()->Node());

  // Showing the current class again hides it and shows it once more: one disable and a second
  // enable on the same object, with no new cache entry.
  EXPECT_EQ(controller->ShowScreen<TestMenuScreen>(), menu);
  EXPECT_EQ(menu->disables, 1);
  EXPECT_EQ(menu->enables, 2);
  EXPECT_TRUE(menu->Node()->ActiveSelf());
  EXPECT_EQ(controller->CurrentScreen(), menu);
  EXPECT_EQ(controller->CachedScreens().size(), 1u);
}

TEST_F(ScreensTest, SwitchingBackReactivatesTheCachedScreen) {
  auto* menu = controller->ShowScreen<TestMenuScreen>();
  auto* level = controller->ShowScreen<TestLevelScreen>();
  EXPECT_FALSE(menu->Node()->ActiveSelf());
  EXPECT_TRUE(level->Node()->ActiveSelf());

  EXPECT_EQ(controller->ShowScreen<TestMenuScreen>(), menu);
  EXPECT_TRUE(menu->Node()->ActiveSelf());
  EXPECT_FALSE(level->Node()->ActiveSelf());
  EXPECT_EQ(menu->enables, 2);
  // The cache keeps the order of creation, not of last use, so the menu stays first. The size is
  // asserted because the next lines index into the list.
  ASSERT_EQ(controller->CachedScreens().size(), 2u);
  EXPECT_EQ(controller->CachedScreens()[0], menu);
  EXPECT_EQ(controller->CachedScreens()[1], level);
  // Two children mean that going back to the menu made no second copy of it.
  EXPECT_EQ(controller->Canvas()->Node()->ChildCount(), 2);
}

TEST_F(ScreensTest, ClassesMatchExactlyInTemplatesAndInTheCache) {
  // The subclass's template is listed first and is created first: neither may stand in for
  // its base class.
  auto* sub = controller->ShowScreen<TestSubMenuScreen>();
  // typeid on the dereferenced pointer gives the run-time class, which a dynamic_cast could not
  // pin down, since it accepts subclasses too.
  EXPECT_EQ(typeid(*sub), typeid(TestSubMenuScreen));

  auto* menu = controller->ShowScreen<TestMenuScreen>();
  // Both sides must have the same pointer type to be compared, hence the upcast of the subclass.
  EXPECT_NE(static_cast<TestMenuScreen*>(sub), menu);
  EXPECT_EQ(typeid(*menu), typeid(TestMenuScreen));
  EXPECT_EQ(menu->Node()->Name(), "MenuScreen");
  EXPECT_FALSE(sub->Node()->ActiveSelf());

  EXPECT_EQ(controller->ShowScreen<TestSubMenuScreen>(), sub);
  EXPECT_EQ(controller->CachedScreens().size(), 2u);
}

// The current screen is hidden before the template is looked up, so a failed call leaves no screen
// current. A caller that catches the error has to show a screen again itself.
TEST_F(ScreensTest, AScreenWithoutATemplateThrowsAfterTheCurrentOneIsHidden) {
  auto* menu = controller->ShowScreen<TestMenuScreen>();
  EXPECT_THROW(controller->ShowScreen<MissingScreen>(), Engine::ArgumentError);
  EXPECT_EQ(controller->CurrentScreen(), nullptr);
  EXPECT_FALSE(menu->Node()->ActiveSelf());
  // The hidden menu stays in the cache, and the failed class adds no entry.
  EXPECT_EQ(controller->CachedScreens().size(), 1u);
  EXPECT_THROW(controller->ShowPopup<MissingPopup>(), Engine::ArgumentError);
}

TEST_F(ScreensTest, HideCurrentScreenLeavesNoneCurrent) {
  auto* menu = controller->ShowScreen<TestMenuScreen>();
  controller->HideCurrentScreen();
  EXPECT_EQ(controller->CurrentScreen(), nullptr);
  EXPECT_FALSE(menu->Node()->ActiveSelf());
  EXPECT_EQ(menu->disables, 1);
  controller->HideCurrentScreen();  // nothing current: nothing to do
  EXPECT_EQ(menu->disables, 1);
}

// The first frames, with no key down, show that the screen stays up by itself, so the later hiding
// is the key's doing.
TEST_F(ScreensTest, HoldingUHidesTheScreenUntilTheNextShowScreen) {
  auto* menu = controller->ShowScreen<TestMenuScreen>();
  Frames(2);
  ASSERT_TRUE(menu->Node()->ActiveSelf());

  script.KeyDown(Engine::KeyboardKey::U);
  Frames(3);
  EXPECT_FALSE(menu->Node()->ActiveSelf());
  EXPECT_EQ(controller->CurrentScreen(), nullptr);

  script.KeyUp(Engine::KeyboardKey::U);
  Frames(3);
  // Releasing the key brings nothing back, because the controller no longer has a current screen
  // to show.
  EXPECT_FALSE(menu->Node()->ActiveSelf());

  controller->ShowScreen<TestMenuScreen>();
  Frames(2);
  EXPECT_TRUE(menu->Node()->ActiveSelf());

  // Any other key leaves the screen alone.
  script.KeyDown(Engine::KeyboardKey::Y);
  Frames(2);
  EXPECT_TRUE(menu->Node()->ActiveSelf());
}

// --- view subscriptions ----------------------------------------------------------------------

TEST_F(ScreensTest, ButtonsOfAViewWorkOnlyWhileItIsEnabledAndOncePerPress) {
  auto* menu = controller->ShowScreen<TestMenuScreen>();
  Engine::Button* play = menu->playButton.Get();
  // Raising the event directly leaves out the input and UI systems, so only the subscription is
  // under test.
  play->OnClick.Raise();
  EXPECT_EQ(menu->plays, 1);

  controller->ShowScreen<TestLevelScreen>();
  play->OnClick.Raise();
  EXPECT_EQ(menu->plays, 1);
  // Disabling detaches the handlers but does not forget them: the next showing attaches them again
  // without a new registration.
  EXPECT_EQ(menu->AttachedSubscriptionCount(), 0);

  // Shown again (and re-shown while current): the handler is attached once, not per showing.
  controller->ShowScreen<TestMenuScreen>();
  controller->ShowScreen<TestMenuScreen>();
  play->OnClick.Raise();
  EXPECT_EQ(menu->plays, 2);
  EXPECT_EQ(play->OnClick.Count(), 1);
}

// The tab is a view nested in the menu with a subscription of its own, which follows the tab's
// active state and not just that of the screen around it.
TEST_F(ScreensTest, AHiddenTabIsSilentAndATapReachesTheShownOne) {
  auto* menu = controller->ShowScreen<TestMenuScreen>();
  TestTab* tab = menu->tab.Get();
  ASSERT_NE(tab, nullptr);
  Frames(1);

  // The tab's button covers the screen: a real tap goes through the UI system to it.
  script.Tap({540, 1500});
  Frames(2);
  EXPECT_EQ(tab->clicks, 1);

  tab->Node()->SetActive(false);
  // A raised event needs no visible button, so the unchanged count shows that the handler was
  // detached and not that a tap missed. No frame passes in between: the detaching happens within
  // SetActive.
  tab->button->OnClick.Raise();
  EXPECT_EQ(tab->clicks, 1);

  tab->Node()->SetActive(true);
  tab->button->OnClick.Raise();
  EXPECT_EQ(tab->clicks, 2);
}

// A view keeps at most one callback for an event, and the play button's is already taken by the
// menu itself.
TEST_F(ScreensTest, RegistrationRejectsASecondCallbackForOneEventAndAMissingButton) {
  auto* menu = controller->ShowScreen<TestMenuScreen>();
  EXPECT_THROW(menu->AddOnEnableSubscription(menu->playButton.Get(), [] {}), Engine::ArgumentError);
  EXPECT_THROW(menu->AddOnEnableSubscription(nullptr, [] {}), Engine::NullReferenceError);
  // The one left is the menu's own, so the refused calls registered nothing.
  EXPECT_EQ(menu->SubscriptionCount(), 1);

  // Another event of the same view is fine, and live at once while the view is enabled.
  int presses = 0;
  Engine::Button* tabButton = menu->tab->button.Get();
  // The handler holds a reference to the local presses, so the button must not be raised once this
  // test body has ended.
  menu->AddOnEnableSubscription(tabButton, [&presses] { ++presses; });
  tabButton->OnClick.Raise();
  EXPECT_EQ(presses, 1);
}

// --- popups ----------------------------------------------------------------------------------

TEST_F(ScreensTest, APopupOpensClosesAndDestroysItselfWhenItsAnimationEnds) {
  // Popups hang under the controller's own node, while screens go under its canvas.
  auto* popup = controller->ShowPopup<NoticePopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Node()->Parent(), controller->Node());
  EXPECT_TRUE(popup->IsShowed());
  Engine::Animator* animator = popup->GetAnimator();
  ASSERT_NE(animator, nullptr);  // filled from the popup's node
  EXPECT_TRUE(animator->GetBool(BasePopup::OpenAnimatorBool()));

  // The opening animation raises the event too: an open popup stays.
  AnimationEnds();
  EXPECT_EQ(animator->CurrentStateName(), "Open");
  // A Ref turns empty when its object is destroyed. The raw popup pointer can't tell and must not
  // be used after the closing animation has ended.
  Engine::Ref<NoticePopup> ref(popup);
  ASSERT_TRUE(ref);

  popup->Close();
  EXPECT_FALSE(popup->IsShowed());
  EXPECT_FALSE(animator->GetBool(BasePopup::OpenAnimatorBool()));
  // Five frames are too few for the closing animation, so IsShowed is already false while the node
  // still exists.
  Frames(5);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(popup->Node()->ActiveSelf());  // still playing its closing animation

  AnimationEnds();
  EXPECT_FALSE(ref);

  auto* next = controller->ShowPopup<NoticePopup>();
  // Refs are compared because a new popup could be given the memory of the destroyed one, which
  // would make raw addresses equal.
  EXPECT_NE(Engine::Ref<NoticePopup>(next), ref);
  ASSERT_EQ(controller->CurrentPopups().size(), 1u);
  EXPECT_EQ(controller->CurrentPopups()[0], next);
}

// The popup must reach its closing animation from whatever state its animator is in, since it is
// the end of that animation that destroys it. A popup that skipped it would stay in the scene.
TEST_F(ScreensTest, APopupClosedBeforeOrWhileOpeningStillClosesAndDestroysItself) {
  // Frames between ShowPopup and Close(): none is the popup closed in the frame it was made,
  // before its animator has seen "IsOpen" at all.
  for (int framesOpen : {0, 1, 10}) {
    SCOPED_TRACE(framesOpen);
    Engine::Ref<NoticePopup> popup(controller->ShowPopup<NoticePopup>());
    Frames(framesOpen);
    popup->Close();

    EXPECT_FALSE(popup->IsShowed());
    EXPECT_EQ(popup->closes, 1);
    Frames(3);
    // Asserted and not just expected, because the next lines go through the popup.
    ASSERT_TRUE(popup);  // it plays its closing animation first
    Engine::Animator* animator = popup->GetAnimator();
    EXPECT_EQ(animator->CurrentStateName(), "Close");
    EXPECT_FALSE(animator->GetBool(BasePopup::OpenAnimatorBool()));
    AnimationEnds();
    EXPECT_FALSE(popup);
  }
  // With the three earlier popups gone, the new one is the only entry in the list and the only
  // child of the controller.
  controller->ShowPopup<NoticePopup>();
  EXPECT_EQ(controller->CurrentPopups().size(), 1u);
  EXPECT_EQ(controller->Node()->ChildCount(), 1);
}

// Showing a popup class twice gives two popups open at once, unlike screens, which are reused.
TEST_F(ScreensTest, EveryShowPopupMakesANewPopupAndClosedOnesArePruned) {
  auto* first = controller->ShowPopup<NoticePopup>();
  auto* second = controller->ShowPopup<NoticePopup>();
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->IsShowed());
  EXPECT_TRUE(second->IsShowed());
  ASSERT_EQ(controller->CurrentPopups().size(), 2u);

  // Closed but still animating: left out at the next ShowPopup all the same.
  first->Close();
  auto* dialog = controller->ShowPopup<QuestionDialog>();
  ASSERT_EQ(controller->CurrentPopups().size(), 2u);
  EXPECT_EQ(controller->CurrentPopups()[0], static_cast<BasePopup*>(second));
  EXPECT_EQ(controller->CurrentPopups()[1], static_cast<BasePopup*>(dialog));
  // The closed popup has left the list but is still a child until its animation ends: first,
  // second and dialog make 3.
  EXPECT_EQ(controller->Node()->ChildCount(), 3);
}

TEST_F(ScreensTest, TheCloseButtonsRunTheOverriddenCloseOnce) {
  auto* popup = controller->ShowPopup<NoticePopup>();
  popup->CloseButton()->OnClick.Raise();
  EXPECT_EQ(popup->closes, 1);
  EXPECT_FALSE(popup->IsShowed());
  // Closing took both buttons' listeners away: later presses during the animation do nothing.
  popup->CloseButton()->OnClick.Raise();
  popup->CloseAreaButton()->OnClick.Raise();
  EXPECT_EQ(popup->closes, 1);

  // A second popup checks the same path with a real tap, which needs frames to reach the button.
  auto* other = controller->ShowPopup<NoticePopup>();
  Frames(1);
  script.Tap({540, 100});  // outside the panel: the close area
  Frames(2);
  EXPECT_EQ(other->closes, 1);
  EXPECT_FALSE(other->IsShowed());
}

// Each way of closing gives exactly one answer, and only the OK button confirms. For "cancel" the
// counts are 0 and 1, so ChoiceDialogIsConfirmed must be false.
TEST_F(ScreensTest, ADialogAnswersOncePerShowingAndCancelsWhenClosedOtherwise) {
  struct Case {
    const char* how;
    // The lambdas in the table capture nothing, so they convert to plain function pointers.
    void (*close)(QuestionDialog&);
    int confirmations, cancellations;
  };
  const Case cases[] = {
      {"ok", [](QuestionDialog& d) { d.OkButton()->OnClick.Raise(); }, 1, 0},
      {"cancel", [](QuestionDialog& d) { d.CancelButton()->OnClick.Raise(); }, 0, 1},
      {"close area", [](QuestionDialog& d) { d.CloseAreaButton()->OnClick.Raise(); }, 0, 1},
      {"close button", [](QuestionDialog& d) { d.CloseButton()->OnClick.Raise(); }, 0, 1},
      {"Close()", [](QuestionDialog& d) { d.Close(); }, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // A new dialog for each row starts its counts at zero. No frame passes inside the loop, so the
    // closing dialog still exists when it is pressed again and read.
    auto* dialog = controller->ShowPopup<QuestionDialog>();
    c.close(*dialog);
    EXPECT_FALSE(dialog->IsShowed());
    // Presses while it is closing change nothing.
    dialog->OkButton()->OnClick.Raise();
    dialog->CancelButton()->OnClick.Raise();
    dialog->Close();
    EXPECT_EQ(dialog->confirmations, c.confirmations);
    EXPECT_EQ(dialog->cancellations, c.cancellations);
    EXPECT_EQ(dialog->ChoiceDialogIsConfirmed(), c.confirmations == 1);
  }
}

// Destruction waits for the end of the frame, so one frame must pass before Instance is null. The
// fixture's controller pointer dangles from then on.
TEST_F(ScreensTest, TheControllerIsTheSingletonUntilItIsDestroyed) {
  EXPECT_EQ(ScreenController::Instance(), controller);
  world.Destroy(controller->Node());
  Frames(1);
  EXPECT_EQ(ScreenController::Instance(), nullptr);
}

}  // namespace
}  // namespace Corvane::UI::Testing
