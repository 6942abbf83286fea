#include "game/core/Strings.h"

// The character map of the game's sprite fonts: frame i of a font sprite
// draws character i. 570 characters in the order of the font sheets:
// space, the button glyphs, three signs, printable ASCII, two marks,
// hiragana, two marks, katakana, the long-vowel mark, half-width katakana,
// symbols, accented Latin, Cyrillic, beta and kanji.
QTX_SCRIPT_FILE(get_shared_stringmap)

namespace {
const char kStringMap[] =
    " "
    "\027\030\031\032\034\035\036\037\026\025\033"
    "₽₿⌂"
    "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    "、。"
    "ぁあぃいぅうぇえぉおかがきぎくぐけげこごさざしじすずせぜそぞただちぢっつづてでとどなにぬねのはばぱひびぴふぶぷへべぺほぼぽまみむめもゃやゅゆょよらりるれろゎわゐゑをんゔ"
    "゛゜"
    "ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトドナニヌネノハバパヒビピフブプヘベペホボポマミムメモャヤュユョヨラリルレロヮワヰヱヲンヴ"
    "ー"
    "ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ"
    "∞→↑←↓～・♂♀■□▲△▼▽◆◇★☆♥♡♦♢♠♤♣♧"
    "¿¡€"
    "ÀÁÂĀÃÄÇÈÉÊĒËÌÍÎĪÏÑÒÓÔÕŌÖÙÚÛŪÜŒßàáâãāäçèéêēëìíîīïñòóôõōöùúûūüœ"
    "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"
    "β"
    "爆外設定風回戦隊伝説男次元卍武者忍死神巫女海賊手下爵鉄仮面第数小名人号太丸弾団原国姫大実況日本語仏白黒赤青黄緑桃水対漫画熱準秒前王野上zud火力";
}  // namespace

QTX_SCRIPT(get_shared_stringmap) { return V(kStringMap); }
