// LAYER: creates a layer or a layer set when it does not exist, loads its image and
// sets the properties given, in a fixed order (later steps see the results of earlier
// ones: a re-framed layer is framed from the picture just loaded, a mask is copied
// into the new picture, ...).
#include <algorithm>
#include <limits>
#include <type_traits>

#include "app/Engine.h"
#include "base/ShiftJis.h"
#include "graphics/commands/DisplayedPixels.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "graphics/commands/LayerCommands.h"
#include "graphics/images/ImageLoader.h"
#include "messages/MessageNumbers.h"
#include "script/CommandTable.h"

namespace vx::script::commands {

namespace {

using namespace layer_commands;

constexpr auto kLayer = command("LAYER");
constexpr std::string_view kCommandName = kLayer.row().name;
// Longest mask and second-layer name a record keeps (a 261-byte buffer with its NUL).
constexpr size_t kMaxLayerName = 260;
constexpr const char* kMaskSizeTextUtf8 = "レイヤ画像とマスクレイヤ画像のサイズが異なります。";

// The LAYER parameters the handler reads.
enum Param : int {
  kName = kLayer.param("name"),
  kIndex = kLayer.param("index"),
  kVisible = kLayer.param("visible"),
  kAlpha = kLayer.param("alpha"),
  kX = kLayer.param("x"),
  kY = kLayer.param("y"),
  kOrder = kLayer.param("order"),
  kSaturation = kLayer.param("saturation"),
  kTone = kLayer.param("tone"),
  kWidth = kLayer.param("width"),
  kHeight = kLayer.param("height"),
  kMakeTexture = kLayer.param("make_texture"),
  kCapture = kLayer.param("capture"),
  kPresentNow = kLayer.param("present_now"),
  kX100 = kLayer.param("x100"),
  kY100 = kLayer.param("y100"),
  kZoomX = kLayer.param("zoom_x"),
  kZoomY = kLayer.param("zoom_y"),
  kYaw = kLayer.param("yaw"),
  kPitch = kLayer.param("pitch"),
  kRoll = kLayer.param("roll"),
  kCentreX = kLayer.param("centre_x"),
  kCentreY = kLayer.param("centre_y"),
  kSetOffsetX = kLayer.param("set_offset_x"),
  kSetOffsetY = kLayer.param("set_offset_y"),
  kSetOffsetZ = kLayer.param("set_offset_z"),
  kSaturation2 = kLayer.param("saturation2"),
  kTone2 = kLayer.param("tone2"),
  kReserved = kLayer.param("reserved"),
  kSecondLayer = kLayer.param("second_layer"),
  kSecondAmount = kLayer.param("second_amount"),
  kTwoTexture = kLayer.param("two_texture"),
  kFile = kLayer.param("file"),
  kShare = kLayer.param("share"),
  kMaskFrom = kLayer.param("mask_from"),
  kMaskProgress = kLayer.param("mask_progress"),
  kMaskName = kLayer.param("mask_name"),
  kMaskIndex = kLayer.param("mask_index"),
  kMaskSoftness = kLayer.param("mask_softness"),
  kBlend = kLayer.param("blend"),
  kUserA = kLayer.param("user_a"),
  kUserB = kLayer.param("user_b"),
};

constexpr ValueBounds kAlphaBounds{0, 256};
constexpr ValueBounds kToneBounds{0, 0x1000000};
constexpr ValueBounds k0to1{0, 1};

// A float field read as the whole number the operators work on (truncated toward
// zero, kept inside the 64-bit range).
int64_t wholeOf(float v) {
  if (!(v == v)) return 0;
  constexpr float kLimit = 9.2e18f;
  return static_cast<int64_t>(std::clamp(v, -kLimit, kLimit));
}

// One run of LAYER on one node.
class LayerChange {
 public:
  explicit LayerChange(Engine& e) : e_(e), m_(e.script), a_(e.script.args) {}

  int8_t run();

 private:
  int8_t fail(int number, std::initializer_list<MessageArg> args) {
    m_.reportError(number, args);
    return -1;
  }
  int8_t failWith(const Failure& failure) {
    reportFailure(e_.messages, failure, true);
    return -1;
  }
  // The global error flag of failed loads: it ends the run like a fatal message.
  int8_t failWithErrorFlag() {
    e_.process.abortFlag = 1;
    return -1;
  }

  // Applies parameter p's operator to a numeric field; true when the value differed
  // (the new value is then stored).
  template <class T>
  bool update(int p, T& field, std::optional<ValueBounds> bounds = std::nullopt) {
    int64_t old;
    if constexpr (std::is_floating_point_v<T>)
      old = wholeOf(field);
    else
      old = static_cast<int64_t>(field);
    const int64_t result = applyBounded(operatorOf(a_.assignOperator(p)), old, a_.value(p), bounds);
    if constexpr (std::is_floating_point_v<T>) {
      if (static_cast<T>(result) == field) return false;
    } else {
      if (result == old) return false;
    }
    field = static_cast<T>(result);
    return true;
  }
  void updateChanged(int p, auto& field, std::optional<ValueBounds> bounds = std::nullopt) {
    if (a_.has(p) && update(p, field, bounds)) changed_ = true;
  }

  bool createNode();
  int8_t loadFile();
  int8_t copyMask();
  void setPosition();
  int8_t resizeSet();
  int8_t reframeLeaf();
  void setRendererFields();

  Engine& e_;
  ScriptMachine& m_;
  ArgumentBinder& a_;
  FoundLayer found_;
  ObjectNode* node_ = nullptr;
  Layer* layer_ = nullptr;
  std::optional<int64_t> orderCandidate_;
  bool changed_ = false;
  bool createdSet_ = false;
  int8_t createResult_ = 0;
};

int8_t LayerChange::run() {
  ObjectTree& tree = e_.trees.layers;
  // 1. The name and the order candidate.
  if (a_.bind(kLayer.slot) != 0) return -1;
  if (a_.has(kIndex)) orderCandidate_ = a_.value(kIndex);
  const std::string name = nameWithIndex(a_.text(kName), orderCandidate_);
  if (!findLayer(e_, name, found_)) return -1;
  node_ = found_.node;

  // 2. The order key: operators work on the existing key (1 for a new node); after
  // an operator the key is at least 1, and a division by zero keeps it.
  if (a_.has(kOrder)) {
    const int64_t old = node_ ? node_->orderKey : 1;
    const AssignOperator op = operatorOf(a_.assignOperator(kOrder));
    int64_t key = a_.value(kOrder);
    if (op != AssignOperator::Set) {
      key = (op == AssignOperator::Divide && key == 0)
                ? old
                : std::max<int64_t>(1, applyBounded(op, old, key));
    }
    if (node_) {
      tree.reorder(*node_, key);
      changed_ = true;
    }
    orderCandidate_ = key;
  }

  // 3. A missing node is created (or the command ends here).
  if (!node_) {
    if (!createNode()) return createResult_;
  }
  layer_ = layerOf(node_);
  if (!layer_) layer_ = &makeLayerRecord(*node_);

  // 4. The image.
  if (a_.has(kFile)) {
    if (node_->isSet) return fail(msg::kImageForSet, {std::string(kCommandName)});
    if (int8_t r = loadFile(); r != 0) return r;
  }
  // 5. Alpha from another layer's blue channel.
  if (a_.has(kMaskFrom))
    if (int8_t r = copyMask(); r != 0) return r;
  // 6. The mask layer of the masked fades.
  if (a_.has(kMaskName)) {
    std::string mask(a_.text(kMaskName));
    if (a_.has(kMaskIndex)) mask = nameWithIndex(mask, a_.value(kMaskIndex));
    if (mask.size() > kMaxLayerName) mask.resize(kMaxLayerName);
    // Not in the list of changes, but whether and how the layer is drawn depends on
    // it, so a different name redraws the layer.
    if (mask != layer_->maskName) {
      layer_->maskName = std::move(mask);
      changed_ = true;
    }
  }
  // 7. Visibility: the old area is marked before the change.
  if (a_.has(kVisible)) {
    const bool visible = a_.value(kVisible) != 0;
    if (visible != layer_->visible) {
      markNodeChanged(*node_);
      layer_->visible = visible;
    }
    changed_ = true;
  }
  // 8. Alpha, kept inside 0 ... 256 by the operators (a plain value is stored as given).
  if (a_.has(kAlpha)) {
    if (update(kAlpha, layer_->alpha, kAlphaBounds)) markNodeChanged(*node_);
    changed_ = true;
  }
  // 9. Position.
  setPosition();
  // 10. Colour adjustments.
  updateChanged(kTone, layer_->tone, kToneBounds);
  updateChanged(kSaturation, layer_->saturation, kAlphaBounds);
  // 11, 12. Size.
  if (a_.has(kWidth) || a_.has(kHeight)) {
    if (int8_t r = node_->isSet ? resizeSet() : reframeLeaf(); r != 0) return r;
  }
  // 13. Masked fade and blend mode.
  updateChanged(kMaskProgress, layer_->maskProgress, kAlphaBounds);
  updateChanged(kMaskSoftness, layer_->maskSoftness);
  updateChanged(kBlend, layer_->blend);
  // 14. Texture building needs the GPU renderer; without it the request only counts
  // as a change.
  if (a_.has(kMakeTexture)) changed_ = true;
  // 15. The capture layer.
  if (a_.has(kCapture)) {
    if (a_.value(kCapture) == 1) e_.trees.captureLayer = node_;
    if (a_.value(kCapture) == 0) e_.trees.captureLayer = nullptr;
  }
  // 16. Renderer fields.
  setRendererFields();
  // 17. An immediate GPU frame: without the GPU renderer only a change.
  if (a_.has(kPresentNow)) changed_ = true;
  // 18. User values (not a change: nothing is drawn differently).
  if (a_.has(kUserA)) update(kUserA, layer_->userA);
  if (a_.has(kUserB)) update(kUserB, layer_->userB);
  // 19.
  if (changed_) {
    e_.trees.frameChanged = true;
    markNodeChanged(*node_);
  }
  return 0;
}

// Creates the missing node. False when the command ends here: createResult_ then
// holds the handler's result (0 when it ends quietly, -1 after a message).
bool LayerChange::createNode() {
  ObjectTree& tree = e_.trees.layers;
  Failure failure;
  if (found_.isSet) {
    if (a_.has(kFile) || a_.has(kShare)) {
      createResult_ = fail(msg::kImageForSet, {std::string(kCommandName)});
      return false;
    }
    // A set needs its size and its place among the siblings; without them (or with a
    // size that holds no pixel) nothing is made and nothing is said.
    const int64_t width = a_.value(kWidth), height = a_.value(kHeight);
    if (!a_.has(kWidth) || !a_.has(kHeight) || !orderCandidate_ || width < 1 || height < 1 ||
        width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max())
      return false;
    node_ = tree.create(found_.path, true, *orderCandidate_, &failure);
    if (!node_) {
      createResult_ = failWith(failure);
      return false;
    }
    Layer& set = makeLayerRecord(*node_);
    if (!set.allocateSurface(static_cast<int>(width), static_cast<int>(height), found_.path,
                             &failure)) {
      tree.remove(*node_);
      createResult_ = failWith(failure);
      return false;
    }
    markSetWholeDirty(*node_);
    createdSet_ = true;
    return true;
  }

  if (!a_.has(kFile) && !a_.has(kShare)) {
    // Whether a missing layer is an error is the script's choice (command options).
    if (m_.commandOptions[kLayer.slot] != 0)
      createResult_ = fail(msg::kNewLayerWithoutImage, {std::string(kCommandName), found_.path});
    return false;
  }
  if (!orderCandidate_) {
    createResult_ = fail(msg::kNoOrderForNewLayer, {std::string(kCommandName)});
    return false;
  }
  // The shared layer is looked up before the node is made, so a missing one leaves
  // no node without a record behind.
  ObjectNode* shared = nullptr;
  if (!a_.has(kFile)) {
    FoundLayer other;
    if (!findLayer(e_, a_.text(kShare), other)) {
      createResult_ = -1;
      return false;
    }
    shared = other.node && other.node->record ? other.node : nullptr;
    if (!shared) {
      createResult_ = fail(msg::kLayerMissing, {std::string(kCommandName), other.path});
      return false;
    }
  }
  node_ = tree.create(found_.path, false, *orderCandidate_, &failure);
  if (!node_) {
    createResult_ = failWith(failure);
    return false;
  }
  if (shared) {
    ObjectTree::shareRecord(*node_, *shared);
    // The shared picture appears at a new place in the tree: draw it there.
    changed_ = true;
  } else {
    makeLayerRecord(*node_);
  }
  return true;
}

int8_t LayerChange::loadFile() {
  markLayerDirty(*node_);
  if (images::loadImageIntoLayer(layer_commands::imageLoading(e_), *layer_, a_.text(kFile)) != 0)
    return failWithErrorFlag();
  changed_ = true;
  return 0;
}

int8_t LayerChange::copyMask() {
  FoundLayer mask;
  if (!findLayer(e_, a_.text(kMaskFrom), mask)) return -1;
  Layer* from = layerOf(mask.node);
  if (!from) return 0;
  if (from->width != layer_->width || from->height != layer_->height) {
    e_.messages.showBox("", sjis::fromUtf8(kMaskSizeTextUtf8).value_or(""));
    return failWithErrorFlag();
  }
  const std::optional<const LayerSurface*> displayed = graphics::displayedPixels(e_, *from);
  if (!displayed) return -1;
  const LayerSurface* pixels = *displayed;
  LayerSurface* target = layer_->source.get();
  if (!pixels || !target) return 0;
  const int width = std::min(pixels->width(), target->width());
  const int height = std::min(pixels->height(), target->height());
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = pixels->row(y);
    uint8_t* out = target->row(y);
    for (int x = 0; x < width; ++x) out[x * 4 + 3] = in[x * 4];
  }
  layer_->hasAlpha = true;
  // The toned copy was made from the old alpha, and the picture looks different now.
  layer_->adjusted.reset();
  changed_ = true;
  return 0;
}

// X and Y in whole pixels and in hundredths, kept in step: whole pixels give the
// hundredths exactly, hundredths give whole pixels truncated toward zero.
void LayerChange::setPosition() {
  struct Axis {
    int wholeParam, hundredthsParam;
    int64_t Layer::*whole;
    int64_t Layer::*hundredths;
  };
  static constexpr Axis kAxes[] = {{kX, kX100, &Layer::x, &Layer::x100},
                                   {kY, kY100, &Layer::y, &Layer::y100}};
  for (const Axis& axis : kAxes) {
    int64_t& whole = layer_->*axis.whole;
    int64_t& hundredths = layer_->*axis.hundredths;
    if (a_.has(axis.wholeParam)) {
      int64_t value = whole;
      if (update(axis.wholeParam, value)) {
        markNodeChanged(*node_);
        whole = value;
        hundredths = static_cast<int64_t>(static_cast<uint64_t>(value) * 100u);
      }
      changed_ = true;
    }
    if (a_.has(axis.hundredthsParam)) {
      int64_t value = hundredths;
      if (update(axis.hundredthsParam, value)) {
        markNodeChanged(*node_);
        hundredths = value;
        whole = value / 100;
      }
      changed_ = true;
    }
  }
}

// A set's surface takes the new size, cleared, and is recomposed at once so that it
// holds its children again before anything draws it.
int8_t LayerChange::resizeSet() {
  int64_t width = layer_->width, height = layer_->height;
  if (a_.has(kWidth)) update(kWidth, width);
  if (a_.has(kHeight)) update(kHeight, height);
  changed_ = true;
  // A freshly made set already has this size and a cleared, wholly dirty surface.
  if (createdSet_ && width == layer_->width && height == layer_->height) return 0;
  markNodeChanged(*node_);
  // The stored size always describes the surface the compositor draws into, so a
  // size without pixels (zero or negative) is not taken.
  if (width < 1 || height < 1 || width > std::numeric_limits<int>::max() ||
      height > std::numeric_limits<int>::max())
    return 0;
  Failure failure;
  if (!layer_->allocateSurface(static_cast<int>(width), static_cast<int>(height), found_.path,
                               &failure))
    return failWith(failure);
  layer_->dirty.valid = false;
  markSetWholeDirty(*node_);
  if (e_.compositor &&
      !e_.compositor->composeSetNow(e_.trees.layers, *node_,
                                    static_cast<int64_t>(e_.frame.frameCounter), &failure))
    return failWith(failure);
  return 0;
}

// With a file the loaded picture is framed: a new opaque black surface of the given
// size holds the picture's top-left part. Without one the size only counts as a change.
int8_t LayerChange::reframeLeaf() {
  changed_ = true;
  if (!a_.has(kFile)) return 0;
  if (!a_.has(kWidth) || !a_.has(kHeight))
    return fail(msg::kOneSideWithFile, {std::string(kCommandName)});
  int64_t width = layer_->width, height = layer_->height;
  update(kWidth, width);
  update(kHeight, height);
  Failure failure;
  const int w = static_cast<int>(std::clamp<int64_t>(width, -1, std::numeric_limits<int>::max()));
  const int h = static_cast<int>(std::clamp<int64_t>(height, -1, std::numeric_limits<int>::max()));
  auto framed = LayerSurface::allocate(w, h, found_.path, &failure);
  if (!framed) return failWith(failure);
  framed->fill(0xFF000000u);
  if (const LayerSurface* picture = layer_->source.get()) {
    const int copyWidth = std::min(picture->width(), framed->width());
    const int copyHeight = std::min(picture->height(), framed->height());
    for (int y = 0; y < copyHeight; ++y)
      std::copy_n(picture->row(y), static_cast<size_t>(copyWidth) * 4, framed->row(y));
  }
  layer_->replaceSurface(std::move(framed));
  markLayerDirty(*node_);
  return 0;
}

// Fields only a GPU renderer reads; they are kept so that scripts read them back and
// a renderer can use them.
void LayerChange::setRendererFields() {
  Layer& l = *layer_;
  updateChanged(kZoomX, l.zoomX);
  updateChanged(kZoomY, l.zoomY);
  updateChanged(kYaw, l.yaw);
  updateChanged(kPitch, l.pitch);
  updateChanged(kRoll, l.roll);
  updateChanged(kCentreX, l.centreX);
  updateChanged(kCentreY, l.centreY);
  updateChanged(kSetOffsetX, l.setOffsetX);
  updateChanged(kSetOffsetY, l.setOffsetY);
  updateChanged(kSetOffsetZ, l.setOffsetZ);
  updateChanged(kSaturation2, l.secondSaturation, kAlphaBounds);
  updateChanged(kTone2, l.secondTone, kToneBounds);
  updateChanged(kReserved, l.reservedByte);
  if (a_.has(kSecondLayer)) {
    l.secondLayerName.assign(a_.text(kSecondLayer).substr(0, kMaxLayerName));
    changed_ = true;
  }
  updateChanged(kSecondAmount, l.secondLayerAmount, kAlphaBounds);
  updateChanged(kTwoTexture, l.twoTextures, k0to1);
}

}  // namespace

int8_t layerCommand(Engine& e) {
  return LayerChange(e).run();
}

}  // namespace vx::script::commands
