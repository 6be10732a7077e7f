// The headless backend: virtual clock, boxes, windows and their pictures, input.
#include <gtest/gtest.h>

#include <thread>

#include "platform/Platform.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/Headless.h"
#include "platform/headless/InputScript.h"

namespace vx::platform {
namespace {

// Options are taken by value; when a log string is given, each box line is appended to it, so that
// string must outlive the platform.
std::unique_ptr<Platform> makeHeadless(HeadlessOptions options, std::string* log = nullptr) {
  if (log) options.boxLog = [log](std::string_view line) { log->append(line); };
  return createHeadlessPlatform(options);
}

TEST(HeadlessClock, StartsAtOptionAndSleepAdvancesWithoutWaiting) {
  HeadlessOptions options;
  options.startTicks = 0xFFFFFFF0u;  // close to the wrap
  auto platform = makeHeadless(options);
  auto* control = headlessControl(*platform);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(platform->ticks(), 0xFFFFFFF0u);
  // Sleeping only advances the virtual tick count: 0xFFFFFFF0 + 10 = 0xFFFFFFFA.
  platform->sleep(10);
  EXPECT_EQ(platform->ticks(), 0xFFFFFFFAu);
  // 0xFFFFFFFA + 16 exceeds 32 bits, and only the low 32 bits, 0x0000000A, remain.
  control->advance(16);  // wraps like the system's millisecond counter
  EXPECT_EQ(platform->ticks(), 0x0000000Au);
  platform->sleep(3'600'000);  // an hour passes instantly
  EXPECT_EQ(platform->ticks(), 0x0000000Au + 3'600'000u);
}

// With default options the clock starts at 0, and a sleep made from a second thread leaves it
// there.
TEST(HeadlessClock, SleepOnAnotherThreadDoesNotMoveTheClock) {
  auto platform = makeHeadless({});
  std::thread helper([&] { platform->sleep(1); });
  helper.join();
  EXPECT_EQ(platform->ticks(), 0u);
}

// The headless backend reports fixed facts: two processors and a desktop 1920 pixels wide.
TEST(HeadlessClock, ReportsItsSystemFacts) {
  auto platform = makeHeadless({});
  EXPECT_TRUE(platform->headless());
  EXPECT_EQ(platform->processorCount(), 2);
  EXPECT_EQ(platform->desktopMode().width, 1920);
}

TEST(HeadlessBoxes, AnswersComeFromTheQueueThenTheDefaultButton) {
  HeadlessOptions options;
  options.boxAnswers = {BoxAnswer::No, BoxAnswer::Cancel, BoxAnswer::Yes};
  std::string log;
  auto platform = makeHeadless(options, &log);
  // Queue: No (offered), Cancel (not offered by YesNo: default Yes), Yes.
  EXPECT_EQ(platform->showMessageBox("c", "t", BoxButtons::YesNo, BoxIcon::Question),
            BoxAnswer::No);
  // Cancel, next in the queue, is not a YesNo button, so the box falls back to its default, Yes;
  // the following box takes the queued Yes.
  EXPECT_EQ(platform->showMessageBox("c", "t", BoxButtons::YesNo, BoxIcon::None), BoxAnswer::Yes);
  EXPECT_EQ(platform->showMessageBox("c", "t", BoxButtons::YesNoCancel, BoxIcon::None),
            BoxAnswer::Yes);
  // Queue empty: the default button of each kind.
  struct Case {
    BoxButtons buttons;
    BoxAnswer expected;
  };
  for (Case c :
       {Case{BoxButtons::Ok, BoxAnswer::Ok}, Case{BoxButtons::OkCancel, BoxAnswer::Ok},
        Case{BoxButtons::YesNo, BoxAnswer::Yes}, Case{BoxButtons::YesNoCancel, BoxAnswer::Yes}}) {
    EXPECT_EQ(platform->showMessageBox("c", "t", c.buttons, BoxIcon::None), c.expected)
        << int(c.buttons);
  }
  // Every box is recorded, whether answered from the queue or by default: three queued answers
  // plus four default answers make seven.
  EXPECT_EQ(headlessControl(*platform)->boxesShown().size(), 7u);
}

// The log line is "[box] first argument: text -> answer"; CR LF in the text is written as a
// backslash and n, so one box always gives one line, while boxesShown keeps the raw text.
TEST(HeadlessBoxes, LogHasOneReadableLinePerBox) {
  std::string log;
  auto platform = makeHeadless({}, &log);
  platform->showMessageBox("終了", "終了します。\r\nよろしいですか？", BoxButtons::YesNo,
                           BoxIcon::Information);
  EXPECT_EQ(log, "[box] 終了: 終了します。\\nよろしいですか？ -> Yes\n");
  EXPECT_EQ(headlessControl(*platform)->boxesShown().back(), "終了します。\r\nよろしいですか？");
}

// The configured Edit answer is given only when the request both shows Edit and enables it;
// otherwise the dialog answers End.
TEST(HeadlessBoxes, ErrorDialogOffersEditOnlyWhenShownAndEnabled) {
  HeadlessOptions options;
  options.errorDialogAnswer = ErrorDialogChoice::Edit;
  std::string log;
  auto platform = makeHeadless(options, &log);
  ErrorDialogRequest request{"エラー", "message 101320", true, true};
  EXPECT_EQ(platform->showErrorDialog(request), ErrorDialogChoice::Edit);
  request.editEnabled = false;
  EXPECT_EQ(platform->showErrorDialog(request), ErrorDialogChoice::End);
  request.editEnabled = true;
  request.showEdit = false;
  EXPECT_EQ(platform->showErrorDialog(request), ErrorDialogChoice::End);
  EXPECT_EQ(log,
            "[error] エラー: message 101320 -> Edit\n"
            "[error] エラー: message 101320 -> End\n"
            "[error] エラー: message 101320 -> End\n");
}

// The clipboard starts empty, with no value at all, and cursor visibility is read back through the
// control interface.
TEST(HeadlessMisc, ClipboardAndCursorLiveInMemory) {
  auto platform = makeHeadless({});
  EXPECT_FALSE(platform->clipboardText().has_value());
  EXPECT_TRUE(platform->setClipboardText("コピー"));
  EXPECT_EQ(platform->clipboardText().value_or(""), "コピー");
  platform->showCursor(false);
  EXPECT_FALSE(headlessControl(*platform)->cursorVisible());
}

// A 2 x 2 picture: blue, green / red, white (B, G, R, A bytes).
const uint8_t kTwoByTwo[] = {
    0xFF, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF,  // row 0: blue, green
    0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // row 1: red, white
};
// Two pixels wide and two high, with rows 8 bytes (2 pixels x 4 bytes) apart.
const PictureView kPicture{kTwoByTwo, 2, 2, 8};

// Packs the B, G, R, A bytes with B lowest, so blue (FF 00 00 FF) reads as 0xFF0000FF.
uint32_t pixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y) {
  const uint8_t* p = pixels.data() + (size_t(y) * width + x) * 4;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

TEST(HeadlessPresent, NearestDoublesEachPixelExactly) {
  auto platform = makeHeadless({});
  auto window = platform->createWindow(0, WindowConfig{"t", 4, 4});
  // An empty destination rectangle fills the whole 4 x 4 client, so each source pixel covers a 2 x
  // 2 block.
  ASSERT_TRUE(window->present(kPicture, Rect{0, 0, 2, 2}, Rect{}, ScaleFilter::Nearest));
  std::vector<uint8_t> shown;
  int w = 0, h = 0;
  ASSERT_TRUE(headlessControl(*platform)->lastPresented(0, shown, w, h));
  ASSERT_EQ(w, 4);
  ASSERT_EQ(h, 4);
  const uint32_t blue = 0xFF0000FF, green = 0xFF00FF00, red = 0xFFFF0000, white = 0xFFFFFFFF;
  const uint32_t expected[4][4] = {{blue, blue, green, green},
                                   {blue, blue, green, green},
                                   {red, red, white, white},
                                   {red, red, white, white}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixelAt(shown, w, x, y), expected[y][x]) << x << "," << y;
}

TEST(HeadlessPresent, DestinationSmallerThanClientLeavesBlackBorders) {
  auto platform = makeHeadless({});
  auto window = platform->createWindow(1, WindowConfig{"t", 6, 4});
  // Pillar-boxed: a 4 x 4 picture area centred in a 6 x 4 client.
  ASSERT_TRUE(window->present(kPicture, Rect{0, 0, 2, 2}, Rect{1, 0, 4, 4}, ScaleFilter::Nearest));
  std::vector<uint8_t> shown;
  int w = 0, h = 0;
  ASSERT_TRUE(headlessControl(*platform)->lastPresented(1, shown, w, h));
  ASSERT_EQ(w, 6);
  // Border pixels are opaque black, alpha 255.
  const uint32_t black = 0xFF000000;
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(pixelAt(shown, w, 0, y), black);
    EXPECT_EQ(pixelAt(shown, w, 5, y), black);
  }
  EXPECT_EQ(pixelAt(shown, w, 1, 0), 0xFF0000FFu);
  EXPECT_EQ(pixelAt(shown, w, 4, 3), 0xFFFFFFFFu);
}

TEST(HeadlessPresent, BilinearBlendsBetweenNeighbours) {
  auto platform = makeHeadless({});
  auto window = platform->createWindow(0, WindowConfig{"t", 4, 1});
  // One row black, white stretched to 4 pixels: centres at source 0.25 -> 0,
  // 0.25, 0.75 (in 1/256: 0, 64, 192) and clamped 1.
  const uint8_t row[] = {0, 0, 0, 255, 255, 255, 255, 255};
  ASSERT_TRUE(
      window->present(PictureView{row, 2, 1, 8}, Rect{0, 0, 2, 1}, Rect{}, ScaleFilter::Bilinear));
  std::vector<uint8_t> shown;
  int w = 0, h = 0;
  ASSERT_TRUE(headlessControl(*platform)->lastPresented(0, shown, w, h));
  // shown[4 * i] is the blue byte of output pixel i; since the row is grey, it stands for all
  // three colour bytes.
  EXPECT_EQ(shown[0], 0);
  EXPECT_EQ(shown[4], 64);
  EXPECT_EQ(shown[8], 191);
  EXPECT_EQ(shown[12], 255);
}

// A second present that names only pixel (1,1) as dirty changes just that pixel of the shown
// picture.
TEST(HeadlessPresent, OnlyTheDirtyRectangleIsRefreshed) {
  auto platform = makeHeadless({});
  auto window = platform->createWindow(0, WindowConfig{"t", 2, 2});
  ASSERT_TRUE(window->present(kPicture, Rect{0, 0, 2, 2}, Rect{}, ScaleFilter::Nearest));
  // Every byte of the new picture is 0x11, so the refreshed pixel reads 0x11111111 and any other
  // changed pixel would stand out.
  uint8_t changed[sizeof kTwoByTwo];
  std::fill(std::begin(changed), std::end(changed), 0x11);
  // Only the bottom-right pixel is declared dirty: the rest still shows the old picture.
  ASSERT_TRUE(window->present(PictureView{changed, 2, 2, 8}, Rect{1, 1, 1, 1}, Rect{},
                              ScaleFilter::Nearest));
  std::vector<uint8_t> shown;
  int w = 0, h = 0;
  ASSERT_TRUE(headlessControl(*platform)->lastPresented(0, shown, w, h));
  EXPECT_EQ(pixelAt(shown, w, 0, 0), 0xFF0000FFu);
  EXPECT_EQ(pixelAt(shown, w, 1, 1), 0x11111111u);
}

// Creating a window queues WindowFocusGained, and the window is centred on the 1920-wide desktop:
// (1920 - 640) / 2 = 640.
TEST(HeadlessWindows, KeepStateAndReportChanges) {
  auto platform = makeHeadless({});
  auto* control = headlessControl(*platform);
  auto window = platform->createWindow(0, WindowConfig{"タイトル", 640, 480});
  Event event;
  ASSERT_TRUE(platform->pollEvent(event));
  EXPECT_EQ(event.type, EventType::WindowFocusGained);
  int w = 0, h = 0, x = 0, y = 0;
  window->position(x, y);
  EXPECT_EQ(x, (1920 - 640) / 2);
  window->setClientSize(800, 600);
  ASSERT_TRUE(platform->pollEvent(event));
  EXPECT_EQ(event.type, EventType::WindowResized);
  EXPECT_EQ(event.width, 800);
  // Fullscreen with 0 x 0 takes the desktop size; leaving fullscreen restores the 800 x 600 client
  // set before.
  EXPECT_TRUE(window->setFullscreen(true, 0, 0));
  window->clientSize(w, h);
  EXPECT_EQ(w, 1920);
  EXPECT_TRUE(window->fullscreen());
  EXPECT_FALSE(window->setFullscreen(true, 1234, 567));  // no such display mode
  EXPECT_TRUE(window->setFullscreen(true, 1280, 720));
  EXPECT_TRUE(window->setFullscreen(false));
  window->clientSize(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  window->setVisible(false);
  EXPECT_FALSE(window->visible());
  std::vector<uint8_t> pixels;
  // lastPresented returns false both before any present and for a window number that was never
  // created.
  EXPECT_FALSE(control->lastPresented(0, pixels, w, h));  // nothing presented yet
  EXPECT_FALSE(control->lastPresented(3, pixels, w, h));  // no such window
}

// A "resize W H" line of an input script is the user dragging the window's border:
// the window takes the size, and the event that reports it carries that size.
TEST(HeadlessInput, AResizeLineResizesTheWindow) {
  std::string error;
  // Both lines belong to frame 3: one resizes window 0, the other window 1.
  auto script = InputScript::parse("3 resize 800 600\n3 window 1 resize 320 200\n", error);
  ASSERT_TRUE(script) << error;
  auto platform = makeHeadless({});
  auto* control = headlessControl(*platform);
  auto window = platform->createWindow(0, WindowConfig{"t", 640, 480});
  auto second = platform->createWindow(1, WindowConfig{"t", 100, 100});
  Event event;
  // Drains the focus events from window creation so that only the script's events are collected
  // below.
  while (platform->pollEvent(event)) {
  }
  // The frame's events go through the ordinary queue; by the time it is drained, the windows have
  // taken the sizes the events carry.
  for (const Event& e : script->eventsForFrame(3)) control->queueEvent(e);
  std::vector<Event> delivered;
  while (platform->pollEvent(event)) delivered.push_back(event);
  int w = 0, h = 0;
  window->clientSize(w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(800, 600));
  second->clientSize(w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(320, 200));
  ASSERT_EQ(delivered.size(), 2u);
  for (const Event& e : delivered) EXPECT_EQ(e.type, EventType::WindowResized);
  EXPECT_EQ(delivered[0].window, 0);
  EXPECT_EQ(std::make_pair(delivered[0].width, delivered[0].height), std::make_pair(800, 600));
  EXPECT_EQ(delivered[1].window, 1);
  EXPECT_EQ(std::make_pair(delivered[1].width, delivered[1].height), std::make_pair(320, 200));
}

// Key and mouse events update the keyboard state and mouse position as they are polled.
TEST(HeadlessInput, QueuedEventsDriveKeyboardStateAndMouse) {
  auto platform = makeHeadless({});
  auto* control = headlessControl(*platform);
  auto window = platform->createWindow(0, WindowConfig{});
  Event event;
  while (platform->pollEvent(event)) {
  }
  Event key;
  key.type = EventType::KeyDown;
  key.key = vk::kRightShift;
  control->queueEvent(key);
  Event press;
  press.type = EventType::MouseButtonDown;
  press.button = 1;
  press.x = 12;
  press.y = 34;
  control->queueEvent(press);
  // Events take effect only when polled, so the queue is drained before the state is read.
  while (platform->pollEvent(event)) {
  }
  KeyboardState state{};
  platform->keyboardState(state);
  // Right Shift down sets both its own entry and the generic Shift entry to 0x80, while Left Shift
  // stays 0.
  EXPECT_EQ(state[vk::kRightShift], 0x80);
  EXPECT_EQ(state[vk::kShift], 0x80);
  EXPECT_EQ(state[vk::kLeftShift], 0);
  // Mouse button 1 down is reported as the left-button entry, and its x and y become the window's
  // mouse position.
  EXPECT_EQ(state[vk::kLeftButton], 0x80);
  int x = 0, y = 0;
  window->mousePosition(x, y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
  key.type = EventType::KeyUp;
  control->queueEvent(key);
  while (platform->pollEvent(event)) {
  }
  platform->keyboardState(state);
  EXPECT_EQ(state[vk::kShift], 0);
  // Resetting clears every entry, including a mouse button still held down.
  platform->resetKeyboardState();
  platform->keyboardState(state);
  EXPECT_EQ(state[vk::kLeftButton], 0);
}

TEST(HeadlessInstances, SecondCopyAsksTheFirstToActivate) {
  auto first = makeHeadless({});
  auto second = makeHeadless({});
  // The random seed and the first platform's address make the name differ between runs, so the
  // lock is not shared with another run.
  std::string name = "test:headless:activate:" +
                     std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ":" +
                     std::to_string(reinterpret_cast<uintptr_t>(first.get()));
  auto lock = first->tryLock(name);
  ASSERT_NE(lock, nullptr);
  // While the first platform holds the lock, a second tryLock with the same name returns null.
  EXPECT_EQ(second->tryLock(name), nullptr);
  EXPECT_TRUE(second->activateOtherInstance(name));
  Event event;
  // The first platform has no windows, so the ActivateRequest, with window -1, is its only event.
  ASSERT_TRUE(first->pollEvent(event));
  EXPECT_EQ(event.type, EventType::ActivateRequest);
  EXPECT_EQ(event.window, -1);
  EXPECT_FALSE(first->pollEvent(event));
  lock.reset();
  // Once the lock is released, there is no instance left to activate.
  EXPECT_FALSE(second->activateOtherInstance(name));
}

}  // namespace
}  // namespace vx::platform
