// The numbered messages of the engine, named once. Code reports them by these names;
// the texts live in the message catalogue (the game's own file or the built-in table).
#pragma once

namespace vx::msg {

// The licence notice the player shows on request.
inline constexpr int kLicenceNotice = 100000;

// Memory, sizes and files.
inline constexpr int kOutOfMemory = 100010;           // also the too-large picture box
inline constexpr int kUnsupportedImageType = 100030;  // command name, file name
inline constexpr int kCannotRead = 104010;            // file name
inline constexpr int kOutOfMemoryReading = 104030;    // file name
inline constexpr int kFileNotFound = 104060;          // file name
inline constexpr int kDamagedPackEntry = 104100;
inline constexpr int kTooManyFolders = 104110;
inline constexpr int kFoldersTooDeep = 104111;
inline constexpr int kPackVersion = 104120;
inline constexpr int kTooManyArchives = 104130;
inline constexpr int kTooManyPackEntries = 104140;
inline constexpr int kDuplicatePackEntry = 104150;
inline constexpr int kCompiledDataVersion = 105000;
inline constexpr int kOtherTitleCode = 105010;  // the data's title code, the player's title code
inline constexpr int kInflateFailed = 106010;
inline constexpr int kPackOpenFailed = 901040;
inline constexpr int kInflateBuffer = 900040;

// Configuration.
inline constexpr int kTitleTooLong = 901000;
inline constexpr int kBadConfiguration = 901020;

// Image decoders.
inline constexpr int kNotBitmap = 100070;
inline constexpr int kBadBitmapLayout = 100080;
inline constexpr int kUnsupportedBitmap = 100090;
inline constexpr int kImageTooLarge = 100091;  // file name
inline constexpr int kTopDownBitmap = 100092;
inline constexpr int kPngUnreadable = 100200;
inline constexpr int kJpegUnreadable = 100210;
inline constexpr int kGifUnreadable = 100215;
inline constexpr int kPsdUnsupported = 100220;

// Sound.
inline constexpr int kSoundDeviceSetup = 110010;
inline constexpr int kTooManySoundRequests = 110200;
inline constexpr int kSoundGroupFile = 101292;  // command name

// Object trees and layers.
inline constexpr int kMissingSet = 100230;
inline constexpr int kNoOrderForNewLayer = 100240;  // also new menu items: command name
inline constexpr int kSpaceInPath = 100242;
// Menus.
inline constexpr int kNewMenuItemWithoutText = 100260;  // command name, path
inline constexpr int kOneSideWithFile = 100243;
inline constexpr int kComposeFailed = 100310;
inline constexpr int kNewLayerWithoutImage = 101230;
inline constexpr int kLayerMissing = 101250;
inline constexpr int kImageForSet = 101280;
inline constexpr int kPathIsSet = 101293;
inline constexpr int kPixelQueryWithoutPoint = 101295;
inline constexpr int kExtraLayerIsSet = 101291;       // command name, path
inline constexpr int kSwapWithRectangle = 101281;     // command name, argument name
inline constexpr int kRotateWithRectangle = 101282;   // command name, argument name
inline constexpr int kMosaicWithRectangle = 101283;   // command name, argument name
inline constexpr int kShuffleWithRectangle = 101284;  // command name, argument name
inline constexpr int kMoveWithoutSecond = 101296;     // command name, argument name
inline constexpr int kSwapWithoutSecond = 101297;     // command name, argument name
inline constexpr int kBlitWithoutSecond = 101298;     // command name, argument name

// Text.
inline constexpr int kFontNotMade = 102040;
inline constexpr int kFaceAboveList = 101240;  // command name, argument name, value, list length

// Windows.
inline constexpr int kBadWindowArgument = 101310;
inline constexpr int kNewWindowWithoutTitle = 101320;
inline constexpr int kHideMainWindow = 101330;
inline constexpr int kDisplayModeRefused = 105210;

// Script machine.
inline constexpr int kTooManyElements = 101100;
inline constexpr int kElementCountNotPositive = 101110;
inline constexpr int kKindMismatch = 101140;
inline constexpr int kReadOnlyVariable = 101150;
inline constexpr int kValueOutOfBounds =
    101000;  // command name, argument name, value, minimum, maximum
inline constexpr int kValueBelowMinimum = 101010;  // command name, argument name, value, minimum
inline constexpr int kArgumentOutOfRange = 101210;
inline constexpr int kArgumentMissing = 101220;
inline constexpr int kNoOpeningBlock = 101300;
inline constexpr int kNoTask = 101400;
inline constexpr int kSystemTask = 101420;
inline constexpr int kEmptyText = 101450;
inline constexpr int kDepthLimit = 101600;
inline constexpr int kMessageBufferFull = 102000;
inline constexpr int kAppendTooLong = 102030;
inline constexpr int kUnknownScript = 102130;
inline constexpr int kIndexOutOfRange = 107010;
inline constexpr int kDerefIndexCount = 107020;
inline constexpr int kNoVariable = 108010;
inline constexpr int kNoLoop = 108120;
inline constexpr int kNoLabel = 108180;
inline constexpr int kSameKinds = 108200;
inline constexpr int kBadNumberText = 108210;
inline constexpr int kNotText = 108220;
inline constexpr int kDerefKind = 108230;
inline constexpr int kMixedKinds = 160010;
inline constexpr int kSubstringSkipPastEnd = 120010;
inline constexpr int kSubstringTakePastEnd = 120020;
inline constexpr int kDeleteSkipPastEnd = 120110;
inline constexpr int kDeleteTakePastEnd = 120120;
inline constexpr int kInternal = 900000;
inline constexpr int kUnknownOpcode = 900030;
inline constexpr int kUnknownCommand = 900050;
inline constexpr int kNotInThisBuild = 900060;  // command name: a command this build does not have
inline constexpr int kVariableOutsideTable = 900070;
inline constexpr int kScriptNumberOutsideList = 901030;

// Development mode (the compiler link).
inline constexpr int kCompilerDataDamaged = 901050;   // what is wrong with the handed-over files
inline constexpr int kScriptsDidNotCompile = 901060;  // the compiler's messages, one per line

}  // namespace vx::msg
