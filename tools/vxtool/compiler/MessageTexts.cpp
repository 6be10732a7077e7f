#include "vxtool/compiler/MessageTexts.h"

#include <iterator>

#include "base/ShiftJis.h"
#include "resources/LinkedLibraries.h"

namespace vx::compiler {

namespace {

// Range-check messages start with the command name and the parameter name.
constexpr MessageText kMessages[] = {
    {100010, "メモリ不足です。", "Out of memory."},
    {100030, "[%s]\n対応していない形式のファイルです。\n[%s]", "[%s]\nUnsupported file type.\n[%s]"},
    {100070, "[%s]\nBMPファイルではありません。", "[%s]\nNot a BMP file."},
    {100080, "[%s]\nBMPファイルの画像データ位置が不正です。", "[%s]\nBad pixel-data offset in the BMP file."},
    {100090, "[%s]\n圧縮されたBMPファイルには対応していません。", "[%s]\nCompressed BMP files are not supported."},
    {100091, "[%s]\n画像の幅または高さが8192を超えています。", "[%s]\nThe image is wider or taller than 8192 pixels."},
    {100092, "[%s]\n上下反転形式のBMPファイルには対応していません。", "[%s]\nTop-down BMP files are not supported."},
    {100200, "[%s]\n画像を展開できませんでした。", "[%s]\nThe image could not be decoded."},
    {100210, "[%s]\n画像の読み込みに失敗しました。", "[%s]\nReading the image failed."},
    {100215, "[%s]\n画像の読み込みに失敗しました。", "[%s]\nReading the image failed."},
    {100220, "[%s]\nこの形式の画像には対応していません。", "[%s]\nThis image format is not supported."},
    {100230, "レイヤセット[%s]が存在しません。", "The set [%s] does not exist."},
    {100240, "[%s]\n新しい項目を作るには順番の指定が必要です。", "[%s]\nA new item needs an order."},
    {100242, "パス[%s]に空白が含まれています。", "The path [%s] contains a space."},
    {100243, "[%s]\nファイルと一緒に幅と高さの両方を指定してください。", "[%s]\nGive both width and height with a file."},
    {100260, "[%s]\n項目[%s]が存在しません。テキストを指定してください。", "[%s]\nThe item [%s] does not exist; give its text."},
    {100310, "レイヤ[%s](%d x %d)とマスクレイヤ[%s](%d x %d)のサイズが異なります。",
             "The layer [%s] (%d x %d) and the mask layer [%s] (%d x %d) differ in size."},
    {101000, "[%s]\nパラメータ %s の値 %d が範囲外です。\n(%d ～ %d)", "[%s]\nParameter %s: value %d is out of range.\n(%d to %d)"},
    {101010, "[%s]\nパラメータ %s の値 %d は %d 以上で指定してください。", "[%s]\nParameter %s: value %d must be at least %d."},
    {101020, "[%s]\nパラメータ %s の値 %d は -1 ～ 16777215 で指定してください。", "[%s]\nParameter %s: value %d must lie in -1 to 16777215."},
    {101030, "[%s]\nパラメータ %s の値 %d は 0 ～ 16777215 で指定してください。", "[%s]\nParameter %s: value %d must lie in 0 to 16777215."},
    {101100, "配列の要素数が多すぎます。(上限 %d)", "Too many array elements (limit %d)."},
    {101110, "配列の要素数が不正です。", "Invalid array size."},
    {101140, "変数の型が一致しません。", "The variable is of another kind."},
    {101150, "このシステム変数には書き込めません。", "This system variable cannot be written."},
    {101210, "[%s]\nパラメータ %s の値 %d は %d 以下で指定してください。", "[%s]\nParameter %s: value %d must be at most %d."},
    {101220, "[%s]\nパラメータ %s の値 %d は負の値です。", "[%s]\nParameter %s: value %d is negative."},
    {101230, "[%s]\nレイヤ[%s]が存在しません。", "[%s]\nThe layer [%s] does not exist."},
    {101240, "[%s]\nパラメータ %s の値 %d がフォント数 %d を超えています。", "[%s]\nParameter %s: value %d exceeds the %d installed fonts."},
    {101250, "[%s]\n[%s]が存在しません。", "[%s]\n[%s] does not exist."},
    {101280, "[%s]\nレイヤセットにはファイルを指定できません。", "[%s]\nA layer set cannot take a file."},
    {101281, "[%s]\n%s は範囲の指定と同時には使えません。", "[%s]\n%s cannot be used with a rectangle."},
    {101282, "[%s]\n%s は範囲の指定と同時には使えません。", "[%s]\n%s cannot be used with a rectangle."},
    {101283, "[%s]\n%s は範囲の指定と同時には使えません。", "[%s]\n%s cannot be used with a rectangle."},
    {101284, "[%s]\n%s は範囲の指定と同時には使えません。", "[%s]\n%s cannot be used with a rectangle."},
    {101291, "[%s]\n[%s]はレイヤセットです。", "[%s]\n[%s] is a layer set."},
    {101292, "[%s]\nサウンドグループにはファイルを指定できません。", "[%s]\nA sound group cannot take a file."},
    {101293, "[%s]\n[%s]はタスクセットです。", "[%s]\n[%s] is a task set."},
    {101295, "[%s]\n座標の指定が必要です。", "[%s]\nA point is needed."},
    {101296, "[%s]\n%s には移動先のレイヤの指定が必要です。", "[%s]\n%s needs a second layer to move to."},
    {101297, "[%s]\n%s には交換するレイヤの指定が必要です。", "[%s]\n%s needs a second layer to swap with."},
    {101298, "[%s]\n%s には描画先のレイヤの指定が必要です。", "[%s]\n%s needs a second layer to draw onto."},
    {101300, "[%s]\n対応する[%s]がありません。", "[%s]\nThere is no matching [%s]."},
    {101310, "[%s]\nパラメータ %s の値 %d はウィンドウ0には指定できません。", "[%s]\nParameter %s: value %d is not allowed for window 0."},
    {101320, "[%s]\n新しいウィンドウにはタイトルの指定が必要です。", "[%s]\nA new window needs a title."},
    {101330, "[%s]\nパラメータ %s の値 %d: メインウィンドウは隠せません。", "[%s]\nParameter %s: value %d: the main window cannot be hidden."},
    {101400, "[%s]\nタスク[%s]が存在しません。", "[%s]\nThe task [%s] does not exist."},
    {101420, "[%s]\nSYSTEMタスクは終了できません。", "[%s]\nThe SYSTEM task cannot be ended."},
    {101450, "[%s]\n文字列が空です。", "[%s]\nThe text is empty."},
    {101510, "[%s]\nムービーファイルが指定されていません。", "[%s]\nNo movie file was given."},
    {101600, "入れ子が深すぎます。(上限 %d)", "Nested too deeply (limit %d)."},
    {102000, "メッセージバッファがいっぱいです。", "The message buffer is full."},
    {102030, "追加する文字列が長すぎます。(1024バイトまで)", "The appended text is too long (1024 bytes at most)."},
    {102040, "フォントを作成できませんでした。", "The font could not be created."},
    {102100, "[%s]\n%s: ファイル[%s]が見つかりません。", "[%s]\n%s: the file [%s] was not found."},
    {102110, "[%s]\n%s で指定したブロックにはデータがありません。", "[%s]\nThe block given by %s holds no data."},
    {102120, "[%s]\n保存データの型が一致しません。([%s]の変数が必要です)", "[%s]\nThe saved data is of another kind (a [%s] variable is needed)."},
    {102130, "タスク状態のスクリプト名が見つかりません。", "The script named in the task state was not found."},
    {102140, "[%s]\nファイル[%s]を作成できませんでした。\nエラー %d: %s", "[%s]\nThe file [%s] could not be created.\nError %d: %s"},
    {102150, "[%s]\nファイル名[%s]に「\\」は使えません。", "[%s]\nThe file name [%s] may not contain \"\\\"."},
    {102160, "[%s]\nファイル名[%s]が32バイトを超えています。", "[%s]\nThe file name [%s] is longer than 32 bytes."},
    {102170, "[%s]\n%s のブロック %d はすでに保存待ちです。", "[%s]\n%s: block %d is already waiting to be saved."},
    {104010, "[%s]ファイルを\n読み込めませんでした。", "The file [%s]\ncould not be read."},
    {104030, "メモリ不足のため[%s]ファイルを\n読み込めませんでした。", "The file [%s] could not be read\nfor lack of memory."},
    {104060, "[%s]ファイルが\n存在しません。", "The file [%s]\ndoes not exist."},
    {104100, "パックファイル中に破損ファイルが見つかりました。\n\nPacFile = %s\nFile = %s", "A damaged file was found in a pack archive.\n\nPacFile = %s\nFile = %s"},
    {104110, "フォルダの数が多すぎます。", "Too many folders."},
    {104111, "フォルダの階層が深すぎます。", "Folders nested too deeply."},
    {104120, "パックファイル仕様が現在の仕様と一致しません。\n\n[%s]", "The pack archive's format does not match.\n\n[%s]"},
    {104130, "パックファイルを同時に扱えるのは %d 個までです。", "At most %d pack archives can be used at the same time."},
    {104140, "パックファイル内に含まれるファイルが、合計 %d 個を超えました。", "The pack archives hold more than %d files in total."},
    {104150, "パックファイル内のファイル\n[%s]が\n重複しています。", "The file\n[%s]\noccurs twice in the pack archives."},
    {105000, "スクリプトのバージョンが一致しません。\nスクリプトをコンパイルし直してください。", "The compiled scripts are of another version.\nCompile them again."},
    {105010, "スクリプトはタイトルコード[%s]用にコンパイルされていますが、\nプレイヤーのタイトルコードは[%s]です。",
             "The compiled scripts were made for the title code [%s],\nbut the player uses the title code [%s]."},
    {105210, "画面モードを変更できませんでした。", "The display mode could not be changed."},
    {106010, "メモリ不足により\n[%s]ファイルを展開出来ませんでした。", "The file [%s] could not be decompressed\nfor lack of memory."},
    {107010, "配列の範囲外を参照しました。", "Array index out of range."},
    {107020, "参照の添字の数が正しくありません。", "Wrong number of indices through a reference."},
    {108010, "定義されていない変数を参照しました。", "A variable without a definition was used."},
    {108030, "セーブファイルの形式が正しくありません。", "The save file has an unknown format."},
    {108040, "セーブファイルのバージョンが一致しません。", "The save file is of another version."},
    {108050, "画像のブロックを変数に読み込むことはできません。", "An image block cannot be loaded into a variable."},
    {108070, "セーブデータが大きすぎます。", "The saved data is too large."},
    {108080, "セーブデータの次元数が一致しません。", "The saved data has another number of dimensions."},
    {108090, "セーブデータの配列サイズが一致しません。", "The saved data has other array sizes."},
    {108100, "変数のブロックをレイヤに読み込むことはできません。", "A variable block cannot be loaded into a layer."},
    {108110, "レイヤデータの形式が正しくありません。", "The layer data has an unknown format."},
    {108120, "ループの終わりに対応するループがありません。", "Loop end without an open loop."},
    {108180, "ラベル[%s]が見つかりません。", "The label [%s] was not found."},
    {108200, "この組み合わせの型変換はできません。", "This kind conversion is not possible."},
    {108210, "数値に変換できない文字列です。", "The text cannot be converted to a number."},
    {108220, "文字列の操作には文字列変数を指定してください。", "Text operations need text variables."},
    {108230, "参照先の変数の型が一致しません。", "The referenced variable is of another kind."},
    {110010, "サウンドデバイスを初期化できませんでした。", "The sound device could not be initialised."},
    {110200, "サウンドの要求が多すぎます。", "Too many sound requests."},
    {120010, "部分文字列の開始位置が文字列の長さを超えています。", "The substring starts beyond the end of the text."},
    {120020, "取り出す文字数が文字列の長さを超えています。", "The substring runs beyond the end of the text."},
    {120110, "削除の開始位置が文字列の長さを超えています。", "The deletion starts beyond the end of the text."},
    {120120, "削除する文字数が文字列の長さを超えています。", "The deletion runs beyond the end of the text."},
    {160010, "文字列と数値を混ぜて計算することはできません。", "A text and a number cannot be mixed in one operation."},
    {900000, "[内部エラー]\n\nデータが壊れています。", "[Internal error]\n\nThe data is damaged."},
    {900020, "[内部エラー]\n\n処理を続けられません。", "[Internal error]\n\nThe operation cannot continue."},
    {900030, "[内部エラー]\n\n式に不明な命令が含まれています。", "[Internal error]\n\nThe expression holds an unknown operation."},
    {900040, "[内部エラー]\n\nバッファ不足により\n[%s]ファイルを展開出来ませんでした。", "[Internal error]\n\nThe file [%s] could not be decompressed:\nthe buffer is too small."},
    {900050, "[内部エラー]\n\n定義されていないコマンドです。", "[Internal error]\n\nThis command is not defined."},
    {900060, "[%s]\nこのコマンドはこのビルドでは使用できません。", "[%s]\nThis command is not available in this build."},
    {900070, "[内部エラー]\n\n変数番号が変数テーブルの範囲外です。", "[Internal error]\n\nA variable number lies outside the variable table."},
    {901000, "タイトルが長すぎます。(128バイトまで)", "The title is too long (128 bytes at most)."},
    {901020, "設定ファイルの画面サイズまたはスレッドの指定が不正です。", "The configuration holds an invalid screen size or thread setting."},
    {901030, "スクリプトリストが不正です。", "The script list is invalid."},
    {901040, "[内部エラー]\n\nパックファイル[%s]が\nオープンできませんでした。", "[Internal error]\n\nThe pack archive [%s]\ncould not be opened."},
};
static_assert(std::size(kMessages) == 111, "one text per message number in use but the licence notice");

}  // namespace

std::span<const MessageText> messageTexts() { return kMessages; }

script::format::MessageFile messageCatalogue(Language language) {
  script::format::MessageFile file;
  // The licence notice comes from the list of libraries the player links.
  file.entries.push_back({100000, sjis::fromUtf8(resources::licenceNotice(language == Language::English)).value_or("")});
  for (const auto& m : kMessages) {
    const char* text = language == Language::Japanese ? m.japanese : m.english;
    // Every text here is representable; an empty text would only show a blank box.
    file.entries.push_back({m.number, sjis::fromUtf8(text).value_or("")});
  }
  return file;
}

}  // namespace vx::compiler
