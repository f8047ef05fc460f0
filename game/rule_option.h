// The rule options of a game: option n is byte n + 1 of the RuleSetRecord, read with VRHCGame::GetRuleOption.
#pragma once

enum RuleOption {
    RO_MINIMUM_FUEL = 0,                // 最低燃料消費
    RO_ZOC = 1,                         // ZOC
    RO_ZOC_NEEDS_WEAPON = 2,            // ZOC攻撃武器必要
    RO_SEARCH = 3,                      // 索敵
    RO_LAYERED_SEARCH = 4,              // 索敵階層化
    RO_CAPTURE_DURABILITY = 5,          // 占領耐久度
    RO_HOUSING = 6,                     // 収納
    RO_SUPPLY_PHASE = 7,                // 補給フェイズ
    RO_PAID_SUPPLY = 8,                 // 補給軍事費消費
    RO_MARKET = 9,                      // 相場
    RO_CONCEALMENT = 10,                // 隠蔽
    RO_FATIGUE = 11,                    // 疲労度
    RO_EXPERIENCE = 12,                 // 経験値
    RO_PRODUCTION_DISTANCE = 13,        // 生産可能建物の首都から距離
    RO_PRODUCTION_NEXT_TO_CAPITAL = 14, // 首都隣接ヘックスでの生産
    RO_BOMBING = 15,                    // 爆撃
    RO_MISSILE_PHASE = 16,              // ミサイルフェイズ
    RO_STACK = 17,                      // スタック
    RO_MERGE = 18,                      // 合流
    RO_FAST_MOVE = 19,                  // 高速移動
    RO_MISFIRE = 20,                    // 誤射
    RO_ENCIRCLEMENT = 21,               // 包囲効果
    RO_CRITICAL_HIT = 22,               // クリティカルヒット
    RO_ATTACK_ALLIES = 23,              // 同盟国への攻撃占領
    RO_DESTROYED_BUILDING_OWNER = 24,   // 壊滅建物の所属
    RO_CAPITAL_CAPTURE_BUILDINGS = 25,  // 首都占領時の建物所属
    RO_ANY_OWNER_BASING = 26,           // 搭載可能となる建物所属
    RO_CARGO_STRENGTH_LIMIT = 27,       // 搭載機数制限
    RO_DISPERSION = 28,                 // 分散
    RO_REPLENISH = 29,                  // 補充
    RO_FRIENDLY_FIRE = 30,              // 誤射による味方ダメージ
    RO_INTERCEPTION = 31,               // 迎撃
    RO_OPEN_INFORMATION = 32,           // 陣営情報公開
    RO_PRODUCTION = 33,                 // 生産
    RO_CAPITAL_DESTRUCTION = 34,        // 首都破壊
    RO_DAY_NIGHT = 35,                  // 昼夜区別
    RO_TROOP_ORDERS = 36,               // 部隊行動設定時
    RO_INITIAL_PRODUCTION = 37,         // 初期生産
    RO_SUPPLY_LINE = 38,                // 補給線
    RO_ALLIED_PRODUCTION = 39,          // 同盟国での生産
    RO_ALLIED_REPLENISH = 40,           // 同盟国での補充
    RO_ALLIED_REPAIR = 41,              // 同盟国での修理
    RO_ALLIED_REARM = 42,               // 同盟国での弾薬補給
    RO_RANDOM_PHASE_ORDER = 43,         // 陣営フェーズランダム
    RO_FIRST_STRIKE = 44,               // 先制攻撃
    RO_PRODUCTION_COUNT = 45,           // 生産カウント
    RO_INDIRECT_HEX_TARGET = 46,        // 間接地上攻撃地点目標
    RO_REINFORCE = 47,                  // 補強
    RO_REPAIR = 48,                     // 修理
    RO_CONSECUTIVE_ALLIED_PHASES = 49,  // 同一陣営フェイズの連続
    RO_PRODUCTION_LIMIT = 50,           // 生産数制限
};
