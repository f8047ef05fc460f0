// Name table, side colours and the lookups over them.
#include "names.h"
#include <cstring>

// Keeps the names in one flat table cut into ranges by the NT_ constants; a lookup adds an index
// to the start of its range. The order of entries is therefore the numbering callers use, and an
// entry added or dropped shifts the later ranges, whose constants must move with it. The texts are
// static and must not be freed. An index outside its range gives an empty text in NameAt, while
// GetSideColor falls back to its first colour.
const char* const nameTable[NT_COUNT] = {
    // terrain kinds
    "基本地形", "河川", "深い河", "凍結河川", "雪原", "浅瀬", "海", "トーチカ", "荒地", "道路",
    "仮設橋", "建物", "首都", "大都市", "中都市", "小都市", "空港", "港", "工場", "基地",
    "橋", "油田", "原発", "ミサイル基地", "兵器工場", "ダム", "トンネル", "要塞",
    // layers
    "超高空", "高空", "低空", "地上", "海上", "海中",
    // weapon types
    "要撃機", "戦闘機", "戦闘攻撃機", "攻撃機", "VTOL", "爆撃機", "電子戦機", "早期警戒機", "偵察機",
    "対潜哨戒機", "輸送機", "給油機", "弾道弾迎撃機", "攻撃ﾍﾘ", "兵員輸送ﾍﾘ", "大型輸送ﾍﾘ", "偵察ﾍﾘ",
    "対潜哨戒ﾍﾘ", "対潜哨戒ﾍﾘ", "主力戦車", "歩兵戦闘車", "兵員輸送車", "偵察車", "戦車駆逐車", "自走砲",
    "牽引野砲", "自走ﾛｹｯﾄ砲", "対地ﾐｻｲﾙ車両", "対空車両", "牽引対空砲", "自走対空ﾐｻｲﾙ", "対空ﾐｻｲﾙ車両",
    "対艦ﾐｻｲﾙ車両", "弾道ﾐｻｲﾙ車両", "弾頭", "ﾚｰﾀﾞｰ車両", "補給車", "歩兵", "工作部隊", "司令部", "戦艦",
    "ｲｰｼﾞｽ巡洋艦", "巡洋艦", "ｲｰｼﾞｽ駆逐艦", "駆逐艦", "ﾌﾘｹﾞｰﾄ", "ｺﾙﾍﾞｯﾄ", "高速ﾐｻｲﾙ艇", "空母", "ﾍﾘ空母",
    "揚陸艦", "ﾎﾊﾞｰｸﾗﾌﾄ", "輸送艦", "補給艦", "潜水艦", "戦略型潜水艦", "特殊潜航艇",
    // move types
    "超高空", "高空", "低空", "キャタピラA", "キャタピラB", "キャタピラC", "キャタピラD", "キャタピラE",
    "キャタピラF", "車両A", "車両B", "車両C", "車両D", "車両E", "歩兵A", "歩兵B", "歩兵C", "海上A",
    "海上B", "海上C", "海中A", "海中B", "ホバークラフト", "ホバークラフトB", "道路", "特殊", "なし",
    // boarding classes
    "艦載機", "VTOL", "ヘリ", "重車両", "車両", "軽車両", "歩兵", "ホバークラフト",
    // armament types
    "通常", "ﾐｻｲﾙ", "巡航ﾐｻｲﾙ", "弾道ﾐｻｲﾙ", "対空", "魚雷", "補給", "大砲", "爆弾", "弾頭", "ECM", "工作", "自爆",
    // hangar classes
    "艦載", "VTOL", "ヘリ", "重車両", "車両", "軽車両", "歩兵", "ホバー",
    // AI stances
    "侵攻重視", "防御重視", "攻防均等",
    // rule-file keys
    "Name", "Date", "Time",
    "最低燃料消費", "ZOC", "ZOC攻撃武器必要", "索敵", "索敵階層化", "占領耐久度", "収納", "補給フェイズ",
    "補給軍事費消費", "相場", "隠蔽", "疲労度", "経験値", "生産可能建物の首都から距離", "首都隣接ヘックスでの生産",
    "爆撃", "ミサイルフェイズ", "スタック", "合流", "高速移動", "誤射", "包囲効果", "クリティカルヒット",
    "同盟国への攻撃占領", "壊滅建物の所属", "首都占領時の建物所属", "搭載可能となる建物所属", "搭載機数制限",
    "分散", "補充", "誤射による味方ダメージ", "迎撃", "陣営情報公開", "生産", "首都破壊", "昼夜区別",
    "部隊行動設定時", "初期生産", "補給線", "同盟国での生産", "同盟国での補充", "同盟国での修理",
    "同盟国での弾薬補給", "陣営フェーズランダム", "先制攻撃", "生産カウント", "間接地上攻撃地点目標", "補強",
    "修理", "同一陣営フェイズの連続", "生産数制限",
    // composition-preset keys
    "Name", "Date", "Time", "航空部隊", "陸上部隊", "海上部隊",
    // sides
    "BLUE", "RED", "GREEN", "YELLOW", "PURPLE", "CYAN", "ORANGE", "MAGENTA", "民間人",
};

namespace {

// Civilians come first here but last among the side names, so country 2 has name 2 and colour 3.
const SideColor sideColors[9] = {
    {198, 198, 198}, {0, 80, 240}, {224, 0, 0},   {0, 160, 80}, {200, 160, 0},
    {160, 0, 200},   {0, 200, 240}, {240, 144, 0}, {240, 48, 160},
};

const char* NameAt(int first, int count, int index)
{
    // Without this test weapon type 57 would read entry 34 + 57 = 91, the first move type.
    if (index < 0 || index >= count)
        return "";
    return nameTable[first + index];
}

} // namespace

const char* GetSideColorName(int index)
{
    return NameAt(NT_SIDE, 9, index);
}

const SideColor* GetSideColor(int index)
{
    return index >= 0 && index < 9 ? &sideColors[index] : &sideColors[0];
}

const char* GetWeaponTypeName(int type)
{
    return NameAt(NT_WEAPON_TYPE, WEAPON_TYPE_COUNT, type);
}

const char* GetMoveTypeName(int moveType)
{
    return NameAt(NT_MOVE_TYPE, MOVE_TYPE_COUNT, moveType);
}

const char* GetMoveTypeShortName(int moveType)
{
    static const char* const caterpillars[6] = {"ｷｬﾀﾋﾟﾗA", "ｷｬﾀﾋﾟﾗB", "ｷｬﾀﾋﾟﾗC",
                                                "ｷｬﾀﾋﾟﾗD", "ｷｬﾀﾋﾟﾗE", "ｷｬﾀﾋﾟﾗF"};
    if (moveType >= 3 && moveType <= 8)
        return caterpillars[moveType - 3];
    // The table's entry 22 carries no letter; the short form adds an A to set it apart from 23.
    if (moveType == 22)
        return "ホバーA";
    if (moveType == 23)
        return "ホバーB";
    return GetMoveTypeName(moveType);
}

const char* GetHangarClassName(int mask)
{
    // The highest set bit decides, and names run against the bit numbers: 0x60 has bit 6 on top
    // and gives entry 7 - 6 = 1, VTOL. A mask with none of the eight bits falls through to the
    // last return.
    for (int bit = 7; bit >= 0; --bit) {
        if (mask & (1 << bit))
            return nameTable[NT_HANGAR_CLASS + (7 - bit)];
    }
    return "なし";
}

int ParseHangarClassName(const char* text)
{
    // The top bit of each mask is the named class's own, so GetHangarClassName gives the same name
    // back: 0x1E has bit 4 on top, which leads to entry 3, where it was parsed from. The reverse
    // can lose bits, as 0xFF is named like 0xE0.
    static const int masks[8] = {0xE0, 0x60, 0x20, 0x1E, 0x0E, 0x06, 0x02, 0x01};
    for (int i = 0; i < 8; ++i) {
        if (strcmp(text, nameTable[NT_HANGAR_CLASS + i]) == 0)
            return masks[i];
    }
    return 0;
}

const char* GetDifficultyStars(int level)
{
    static const char* const stars[6] = {"☆☆☆☆☆", "★☆☆☆☆", "★★☆☆☆",
                                         "★★★☆☆", "★★★★☆", "★★★★★"};
    if (level < 0)
        return stars[0];
    return stars[level < 5 ? level : 5];
}

int FindNameInRange(const char* text, int first, int count)
{
    for (int i = 0; i < count; ++i) {
        // The first match wins: 対潜哨戒ﾍﾘ stands at 17 and 18 of the weapon types, so its text gives
        // 17.
        if (strcmp(text, nameTable[first + i]) == 0)
            return i;
    }
    // This is also the position of the first entry, so a caller can't tell a miss from a match
    // there.
    return 0;
}
