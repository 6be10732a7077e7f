// Every numbered message the player raises, with its Japanese and English texts:
// the one declaration that the player's built-in texts, the compiler's catalogue
// "vxbin\\vxe.vbn" and the tests all read. The argument order of each text is the
// order in which the player passes its arguments. Texts are UTF-8 here and converted
// to CP932 where they are used.
#pragma once

#include <algorithm>
#include <span>
#include <string>

#include "messages/MessageNumbers.h"

namespace vx::msg {

// Built-in texts are compiled into the player and win over the game's catalogue for
// their number (they are needed before the catalogue is loaded, or concern the
// catalogue itself); the others reach the player only through the catalogue.
enum class TextOrigin : bool { FromFile, BuiltIn };

// One table row: a message number with its origin and its UTF-8 texts in both languages;
// findMessageText returns pointers to these rows, and messageText turns a row into a string.
struct MessageText {
  // The lookup key: rows must be in strictly ascending order of this field, which the
  // static_assert below enforces at compile time.
  int number;
  // Decides whether the player's compiled-in text or the game catalogue's text is used for this
  // number.
  TextOrigin origin;
  // UTF-8 text that may hold printf-style conversions filled by the reporter's arguments in table
  // order; nullptr only on the licence-notice row.
  const char* japanese;
  // Same conversions in the same order as the Japanese text, since both are filled from one
  // argument list.
  const char* english;
};

// Short aliases keep each table row on as few lines as possible.
inline constexpr TextOrigin kBuiltIn = TextOrigin::BuiltIn;
inline constexpr TextOrigin kFromFile = TextOrigin::FromFile;

// The catalogue entry that holds the frame around a script message (its file and
// line), so that the frame is in the language the game was compiled in. Not a message
// number: nothing reports it.
inline constexpr int kScriptLocationFrame = 999000;

// In ascending number order, one row per number. Range-check messages start with the
// command name and the parameter name.
inline constexpr MessageText kMessageTexts[] = {
    // Composed from the list of linked libraries (LinkedLibraries.h): see messageText.
    {kLicenceNotice, kBuiltIn, nullptr, nullptr},
    {kOutOfMemory, kBuiltIn, "メモリ不足です。", "Out of memory."},
    {kUnsupportedImageType, kFromFile, "[%s]\n対応していない形式のファイルです。\n[%s]",
     "[%s]\nUnsupported file type.\n[%s]"},
    {kNotBitmap, kFromFile, "[%s]\nBMPファイルではありません。", "[%s]\nNot a BMP file."},
    {kBadBitmapLayout, kFromFile, "[%s]\nBMPファイルの画像データ位置が不正です。",
     "[%s]\nBad pixel-data offset in the BMP file."},
    {kUnsupportedBitmap, kFromFile, "[%s]\n圧縮されたBMPファイルには対応していません。",
     "[%s]\nCompressed BMP files are not supported."},
    {kImageTooLarge, kFromFile, "[%s]\n画像の幅または高さが8192を超えています。",
     "[%s]\nThe image is wider or taller than 8192 pixels."},
    {kTopDownBitmap, kFromFile, "[%s]\n上下反転形式のBMPファイルには対応していません。",
     "[%s]\nTop-down BMP files are not supported."},
    {kPngUnreadable, kFromFile, "[%s]\n画像を展開できませんでした。",
     "[%s]\nThe image could not be decoded."},
    {kJpegUnreadable, kFromFile, "[%s]\n画像の読み込みに失敗しました。",
     "[%s]\nReading the image failed."},
    {kGifUnreadable, kFromFile, "[%s]\n画像の読み込みに失敗しました。",
     "[%s]\nReading the image failed."},
    {kPsdUnsupported, kFromFile, "[%s]\nこの形式の画像には対応していません。",
     "[%s]\nThis image format is not supported."},
    {kMissingSet, kFromFile, "レイヤセット[%s]が存在しません。", "The set [%s] does not exist."},
    {kNoOrderForNewLayer, kFromFile, "[%s]\n新しい項目を作るには順番の指定が必要です。",
     "[%s]\nA new item needs an order."},
    {kSpaceInPath, kFromFile, "パス[%s]に空白が含まれています。",
     "The path [%s] contains a space."},
    {kOneSideWithFile, kFromFile, "[%s]\nファイルと一緒に幅と高さの両方を指定してください。",
     "[%s]\nGive both width and height with a file."},
    {kNewMenuItemWithoutText, kFromFile,
     "[%s]\n項目[%s]が存在しません。テキストを指定してください。",
     "[%s]\nThe item [%s] does not exist; give its text."},
    {kComposeFailed, kFromFile,
     "レイヤ[%s](%d x %d)とマスクレイヤ[%s](%d x %d)のサイズが異なります。",
     "The layer [%s] (%d x %d) and the mask layer [%s] (%d x %d) differ in size."},
    {101000, kFromFile, "[%s]\nパラメータ %s の値 %d が範囲外です。\n(%d ～ %d)",
     "[%s]\nParameter %s: value %d is out of range.\n(%d to %d)"},
    {101010, kFromFile, "[%s]\nパラメータ %s の値 %d は %d 以上で指定してください。",
     "[%s]\nParameter %s: value %d must be at least %d."},
    {101020, kFromFile, "[%s]\nパラメータ %s の値 %d は -1 ～ 16777215 で指定してください。",
     "[%s]\nParameter %s: value %d must lie in -1 to 16777215."},
    {101030, kFromFile, "[%s]\nパラメータ %s の値 %d は 0 ～ 16777215 で指定してください。",
     "[%s]\nParameter %s: value %d must lie in 0 to 16777215."},
    {kTooManyElements, kFromFile, "配列の要素数が多すぎます。(上限 %d)",
     "Too many array elements (limit %d)."},
    {kElementCountNotPositive, kFromFile, "配列の要素数が不正です。", "Invalid array size."},
    {kKindMismatch, kFromFile, "変数の型が一致しません。", "The variable is of another kind."},
    {kReadOnlyVariable, kFromFile, "このシステム変数には書き込めません。",
     "This system variable cannot be written."},
    {kArgumentOutOfRange, kFromFile, "[%s]\nパラメータ %s の値 %d は %d 以下で指定してください。",
     "[%s]\nParameter %s: value %d must be at most %d."},
    {kArgumentMissing, kFromFile, "[%s]\nパラメータ %s の値 %d は負の値です。",
     "[%s]\nParameter %s: value %d is negative."},
    {kNewLayerWithoutImage, kFromFile, "[%s]\nレイヤ[%s]が存在しません。",
     "[%s]\nThe layer [%s] does not exist."},
    {101240, kFromFile, "[%s]\nパラメータ %s の値 %d がフォント数 %d を超えています。",
     "[%s]\nParameter %s: value %d exceeds the %d installed fonts."},
    {kLayerMissing, kFromFile, "[%s]\n[%s]が存在しません。", "[%s]\n[%s] does not exist."},
    {kImageForSet, kFromFile, "[%s]\nレイヤセットにはファイルを指定できません。",
     "[%s]\nA layer set cannot take a file."},
    {101281, kFromFile, "[%s]\n%s は範囲の指定と同時には使えません。",
     "[%s]\n%s cannot be used with a rectangle."},
    {101282, kFromFile, "[%s]\n%s は範囲の指定と同時には使えません。",
     "[%s]\n%s cannot be used with a rectangle."},
    {101283, kFromFile, "[%s]\n%s は範囲の指定と同時には使えません。",
     "[%s]\n%s cannot be used with a rectangle."},
    {101284, kFromFile, "[%s]\n%s は範囲の指定と同時には使えません。",
     "[%s]\n%s cannot be used with a rectangle."},
    {101291, kFromFile, "[%s]\n[%s]はレイヤセットです。", "[%s]\n[%s] is a layer set."},
    {101292, kFromFile, "[%s]\nサウンドグループにはファイルを指定できません。",
     "[%s]\nA sound group cannot take a file."},
    {kPathIsSet, kFromFile, "[%s]\n[%s]はタスクセットです。", "[%s]\n[%s] is a task set."},
    {kPixelQueryWithoutPoint, kFromFile, "[%s]\n座標の指定が必要です。",
     "[%s]\nA point is needed."},
    {101296, kFromFile, "[%s]\n%s には移動先のレイヤの指定が必要です。",
     "[%s]\n%s needs a second layer to move to."},
    {101297, kFromFile, "[%s]\n%s には交換するレイヤの指定が必要です。",
     "[%s]\n%s needs a second layer to swap with."},
    {101298, kFromFile, "[%s]\n%s には描画先のレイヤの指定が必要です。",
     "[%s]\n%s needs a second layer to draw onto."},
    {kNoOpeningBlock, kFromFile, "[%s]\n対応する[%s]がありません。",
     "[%s]\nThere is no matching [%s]."},
    {kBadWindowArgument, kFromFile, "[%s]\nパラメータ %s の値 %d はウィンドウ0には指定できません。",
     "[%s]\nParameter %s: value %d is not allowed for window 0."},
    {kNewWindowWithoutTitle, kFromFile, "[%s]\n新しいウィンドウにはタイトルの指定が必要です。",
     "[%s]\nA new window needs a title."},
    {kHideMainWindow, kFromFile, "[%s]\nパラメータ %s の値 %d: メインウィンドウは隠せません。",
     "[%s]\nParameter %s: value %d: the main window cannot be hidden."},
    {kNoTask, kFromFile, "[%s]\nタスク[%s]が存在しません。", "[%s]\nThe task [%s] does not exist."},
    {kSystemTask, kFromFile, "[%s]\nSYSTEMタスクは終了できません。",
     "[%s]\nThe SYSTEM task cannot be ended."},
    {kEmptyText, kFromFile, "[%s]\n文字列が空です。", "[%s]\nThe text is empty."},
    {101510, kFromFile, "[%s]\nムービーファイルが指定されていません。",
     "[%s]\nNo movie file was given."},
    {kDepthLimit, kFromFile, "入れ子が深すぎます。(上限 %d)", "Nested too deeply (limit %d)."},
    {kMessageBufferFull, kFromFile, "メッセージバッファがいっぱいです。",
     "The message buffer is full."},
    {kAppendTooLong, kFromFile, "追加する文字列が長すぎます。(1024バイトまで)",
     "The appended text is too long (1024 bytes at most)."},
    {102040, kFromFile, "フォントを作成できませんでした。", "The font could not be created."},
    {102100, kFromFile, "[%s]\n%s: ファイル[%s]が見つかりません。",
     "[%s]\n%s: the file [%s] was not found."},
    {102110, kFromFile, "[%s]\n%s で指定したブロックにはデータがありません。",
     "[%s]\nThe block given by %s holds no data."},
    {102120, kFromFile, "[%s]\n保存データの型が一致しません。([%s]の変数が必要です)",
     "[%s]\nThe saved data is of another kind (a [%s] variable is needed)."},
    {kUnknownScript, kFromFile, "タスク状態のスクリプト名が見つかりません。",
     "The script named in the task state was not found."},
    {102140, kFromFile, "[%s]\nファイル[%s]を作成できませんでした。\nエラー %d: %s",
     "[%s]\nThe file [%s] could not be created.\nError %d: %s"},
    {102150, kFromFile, "[%s]\nファイル名[%s]に「\\」は使えません。",
     "[%s]\nThe file name [%s] may not contain \"\\\"."},
    {102160, kFromFile, "[%s]\nファイル名[%s]が32バイトを超えています。",
     "[%s]\nThe file name [%s] is longer than 32 bytes."},
    {102170, kFromFile, "[%s]\n%s のブロック %d はすでに保存待ちです。",
     "[%s]\n%s: block %d is already waiting to be saved."},
    {kCannotRead, kBuiltIn, "[%s]ファイルを\n読み込めませんでした。",
     "The file [%s]\ncould not be read."},
    {kOutOfMemoryReading, kBuiltIn, "メモリ不足のため[%s]ファイルを\n読み込めませんでした。",
     "The file [%s] could not be read\nfor lack of memory."},
    {kFileNotFound, kBuiltIn, "[%s]ファイルが\n存在しません。", "The file [%s]\ndoes not exist."},
    {kDamagedPackEntry, kBuiltIn,
     "パックファイル中に破損ファイルが見つかりました。\n\nPacFile = %s\nFile = %s",
     "A damaged file was found in a pack archive.\n\nPacFile = %s\nFile = %s"},
    {kTooManyFolders, kBuiltIn, "フォルダの数が多すぎます。", "Too many folders."},
    {kFoldersTooDeep, kBuiltIn, "フォルダの階層が深すぎます。", "Folders nested too deeply."},
    {kPackVersion, kBuiltIn, "パックファイル仕様が現在の仕様と一致しません。\n\n[%s]",
     "The pack archive's format does not match.\n\n[%s]"},
    {kTooManyArchives, kBuiltIn, "パックファイルを同時に扱えるのは %d 個までです。",
     "At most %d pack archives can be used at the same time."},
    {kTooManyPackEntries, kBuiltIn,
     "パックファイル内に含まれるファイルが、合計 %d 個を超えました。",
     "The pack archives hold more than %d files in total."},
    {kDuplicatePackEntry, kBuiltIn, "パックファイル内のファイル\n[%s]が\n重複しています。",
     "The file\n[%s]\noccurs twice in the pack archives."},
    {kCompiledDataVersion, kFromFile,
     "スクリプトのバージョンが一致しません。\nスクリプトをコンパイルし直してください。",
     "The compiled scripts are of another version.\nCompile them again."},
    {kOtherTitleCode, kFromFile,
     "スクリプトはタイトルコード[%s]用にコンパイルされていますが、\nプレイヤーのタイトルコードは[%"
     "s]です。",
     "The compiled scripts were made for the title code [%s],\nbut the player uses the title code "
     "[%s]."},
    {kDisplayModeRefused, kFromFile, "画面モードを変更できませんでした。",
     "The display mode could not be changed."},
    {kInflateFailed, kBuiltIn, "メモリ不足により\n[%s]ファイルを展開出来ませんでした。",
     "The file [%s] could not be decompressed\nfor lack of memory."},
    {kIndexOutOfRange, kFromFile, "配列の範囲外を参照しました。", "Array index out of range."},
    {kDerefIndexCount, kFromFile, "参照の添字の数が正しくありません。",
     "Wrong number of indices through a reference."},
    {kNoVariable, kFromFile, "定義されていない変数を参照しました。",
     "A variable without a definition was used."},
    {108030, kFromFile, "セーブファイルの形式が正しくありません。",
     "The save file has an unknown format."},
    {108040, kFromFile, "セーブファイルのバージョンが一致しません。",
     "The save file is of another version."},
    {108050, kFromFile, "画像のブロックを変数に読み込むことはできません。",
     "An image block cannot be loaded into a variable."},
    {108070, kFromFile, "セーブデータが大きすぎます。", "The saved data is too large."},
    {108080, kFromFile, "セーブデータの次元数が一致しません。",
     "The saved data has another number of dimensions."},
    {108090, kFromFile, "セーブデータの配列サイズが一致しません。",
     "The saved data has other array sizes."},
    {108100, kFromFile, "変数のブロックをレイヤに読み込むことはできません。",
     "A variable block cannot be loaded into a layer."},
    {108110, kFromFile, "レイヤデータの形式が正しくありません。",
     "The layer data has an unknown format."},
    {kNoLoop, kFromFile, "ループの終わりに対応するループがありません。",
     "Loop end without an open loop."},
    {kNoLabel, kFromFile, "ラベル[%s]が見つかりません。", "The label [%s] was not found."},
    {kSameKinds, kFromFile, "この組み合わせの型変換はできません。",
     "This kind conversion is not possible."},
    {kBadNumberText, kFromFile, "数値に変換できない文字列です。",
     "The text cannot be converted to a number."},
    {kNotText, kFromFile, "文字列の操作には文字列変数を指定してください。",
     "Text operations need text variables."},
    {kDerefKind, kFromFile, "参照先の変数の型が一致しません。",
     "The referenced variable is of another kind."},
    {110010, kFromFile, "サウンドデバイスを初期化できませんでした。",
     "The sound device could not be initialised."},
    {110200, kFromFile, "サウンドの要求が多すぎます。", "Too many sound requests."},
    {kSubstringSkipPastEnd, kFromFile, "部分文字列の開始位置が文字列の長さを超えています。",
     "The substring starts beyond the end of the text."},
    {kSubstringTakePastEnd, kFromFile, "取り出す文字数が文字列の長さを超えています。",
     "The substring runs beyond the end of the text."},
    {kDeleteSkipPastEnd, kFromFile, "削除の開始位置が文字列の長さを超えています。",
     "The deletion starts beyond the end of the text."},
    {kDeleteTakePastEnd, kFromFile, "削除する文字数が文字列の長さを超えています。",
     "The deletion runs beyond the end of the text."},
    {kMixedKinds, kFromFile, "文字列と数値を混ぜて計算することはできません。",
     "A text and a number cannot be mixed in one operation."},
    {kInternal, kFromFile, "[内部エラー]\n\nデータが壊れています。",
     "[Internal error]\n\nThe data is damaged."},
    {900020, kFromFile, "[内部エラー]\n\n処理を続けられません。",
     "[Internal error]\n\nThe operation cannot continue."},
    {kUnknownOpcode, kFromFile, "[内部エラー]\n\n式に不明な命令が含まれています。",
     "[Internal error]\n\nThe expression holds an unknown operation."},
    {kInflateBuffer, kBuiltIn,
     "[内部エラー]\n\nバッファ不足により\n[%s]ファイルを展開出来ませんでした。",
     "[Internal error]\n\nThe file [%s] could not be decompressed:\nthe buffer is too small."},
    {kUnknownCommand, kFromFile, "[内部エラー]\n\n定義されていないコマンドです。",
     "[Internal error]\n\nThis command is not defined."},
    {kNotInThisBuild, kFromFile, "[%s]\nこのコマンドはこのビルドでは使用できません。",
     "[%s]\nThis command is not available in this build."},
    {kVariableOutsideTable, kFromFile, "[内部エラー]\n\n変数番号が変数テーブルの範囲外です。",
     "[Internal error]\n\nA variable number lies outside the variable table."},
    {kTitleTooLong, kFromFile, "タイトルが長すぎます。(128バイトまで)",
     "The title is too long (128 bytes at most)."},
    {kBadConfiguration, kFromFile, "設定ファイルの画面サイズまたはスレッドの指定が不正です。",
     "The configuration holds an invalid screen size or thread setting."},
    {kScriptNumberOutsideList, kFromFile, "スクリプトリストが不正です。",
     "The script list is invalid."},
    {kPackOpenFailed, kBuiltIn, "[内部エラー]\n\nパックファイル[%s]が\nオープンできませんでした。",
     "[Internal error]\n\nThe pack archive [%s]\ncould not be opened."},
    // The compiler link runs before the catalogue is loaded: built in.
    {kCompilerDataDamaged, kBuiltIn,
     "[内部エラー]\n\nコンパイラから受け取ったデータが壊れています。\n\n%s",
     "[Internal error]\n\nThe files handed over by the compiler are damaged.\n\n%s"},
    {kScriptsDidNotCompile, kBuiltIn, "スクリプトをコンパイルできませんでした。\n\n%s",
     "The scripts did not compile.\n\n%s"},
    // Not a message: the frame put before a script message's text (script file, line).
    {kScriptLocationFrame, kFromFile, "[対象ファイル]\n%s\n\n[場所]\n%d 行目\n\n[内容]\n\n",
     "[File]\n%s\n\n[Place]\nline %d\n\n[Message]\n\n"},
};

// Requires each number to be strictly greater than the one before, so one check catches both
// disorder and duplicates; for example numbers 5 then 5, or 5 then 3, return false. Empty and
// one-row spans return true.
constexpr bool isSortedAndUnique(std::span<const MessageText> rows) {
  // Starts at 1 because each step compares a row with its predecessor.
  for (size_t i = 1; i < rows.size(); ++i)
    if (rows[i - 1].number >= rows[i].number) return false;
  return true;
}
// findMessageText's binary search is only correct on sorted, unique numbers, so an inserted row
// that is out of order or repeats a number fails the build instead of making lookups miss.
static_assert(isSortedAndUnique(kMessageTexts), "message texts in ascending order, one per number");

// The row of a number; none when the number has no text.
constexpr const MessageText* findMessageText(int number) {
  // Pointer one past the last row, used both as the search bound and as the not-found result of
  // lower_bound.
  const auto* end = std::end(kMessageTexts);
  // Binary search for the first row whose number is not less than the one sought; for example,
  // looking up 101015 stops at the row for 101020, because 101010 is less and 101020 is not.
  const auto* at = std::lower_bound(std::begin(kMessageTexts), end, number,
                                    [](const MessageText& m, int n) { return m.number < n; });
  // lower_bound lands on the next higher row or the end when the number is absent, so the equality
  // check is what turns that into nullptr; in the 101015 example the row holds 101020 and the
  // result is nullptr.
  return at != end && at->number == number ? at : nullptr;
}

// A row's text in UTF-8 in one language; the licence notice is composed here.
std::string messageText(const MessageText& row, bool english);

}  // namespace vx::msg
