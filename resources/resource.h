// Resource ids of the resource script.
#pragma once

// The start-up question between the simple and the normal data set.
#define IDD_MODE_CHOICE 152
#define IDC_MODE_SIMPLE 1059
#define IDC_MODE_NORMAL 1060

// The main window: menus of the normal and the simple mode, its icon and accelerators.
#define IDR_MENU_NORMAL 102
#define IDR_MENU_SIMPLE 103
#define IDI_MAIN 127
#define IDR_ACCELERATORS 130
// The map window's drag cursor.
#define IDC_DRAG_CURSOR 1000

// Borderless picture dialogs without controls (announcements, income, troop services), and the
// event notice's popup that comes to the foreground.
#define IDD_PICTURE_POPUP 101
#define IDD_FOREGROUND_POPUP 149

// The main window's small dialogs.
#define IDD_SAVE_CONFIRM 124
#define IDD_CAPTIONED_MESSAGE 147
#define IDD_PHASE_NOTICE 151
#define IDD_THINK_RULE_LIST 101
#define IDD_COMPOSITION_RATIO 155

// Starting, resuming and saving games: the new-game dialog, the save dialog's preview panel, the
// game conditions, the briefing, debriefing and version dialogs (all controls are made in code).
#define IDD_NEW_GAME 104
#define IDD_SAVE_PREVIEW 105
#define IDD_GAME_CONDITIONS 106
#define IDD_BRIEFING 107
#define IDD_DEBRIEFING 108
#define IDD_VERSION 126
// The game result window (its controls are made in code).
#define IDD_GAME_RESULT 117

// The environment settings dialog (controls made in code) and the opening movie's popup.
#define IDD_ENVIRONMENT 116
#define IDD_MOVIE 148

// The map's production (and developer placement) dialog and its merge and split dialog.
#define IDD_PRODUCTION 109
#define IDD_MERGE 118
#define IDD_ARM_CHANGE 115
#define IDD_PLACE_OR_STORE 144
// The my-unit deployment and registration dialogs (controls made in code).
#define IDD_MY_UNIT 154
#define IDC_PLACE_OR_STORE_TEXT 1000

// Menu commands of the main window.
#define IDM_TROOP_LIST 40001
#define IDM_WEAPON_LIST 40002
#define IDM_LAND_LIST 40003
#define IDM_COUNTRY_INFO 40004
#define IDM_CONDITION_INFO 40005
#define IDM_NEW_GAME 40007
#define IDM_EXIT 40008
#define IDM_SCALE_MIDDLE 40009
#define IDM_HEX_FRAME 40010
#define IDM_SCALE_LARGE 40011
#define IDM_RESUME_GAME 40012
#define IDM_OVERWRITE_SAVE 40013
#define IDM_SAVE_AS 40014
#define IDM_ENVIRONMENT 40015
#define IDM_END_ACTION_PHASE 40018
#define IDM_END_TURN 40019
#define IDM_RULE_INFO 40020
#define IDM_TOOL 40021
#define IDM_SIGHT_HIGH 40026
#define IDM_SIGHT_LOW 40027
#define IDM_SIGHT_GROUND 40028
#define IDM_SIGHT_SEA 40029
#define IDM_SIGHT_UNDERWATER 40030
#define IDM_SUPPLY_ALL 40031
#define IDM_NEXT_TROOP 40032
#define IDM_NEXT_BUILDING 40033
#define IDM_PRODUCTION_TYPE_EDIT 40034
#define IDM_PRODUCTION_TYPE_READ 40035
#define IDM_PRODUCTION_TYPE_WRITE 40036
#define IDM_MAIL_NEW 40037
#define IDM_MAIL_LOAD 40038
#define IDM_MAIL_DELETE 40039
#define IDM_MAIL_INTERRUPT 40040
#define IDM_MAIL_RESUME 40041
#define IDM_RESUME 40042
#define IDM_CHANGE_PLAYER 40043
#define IDM_SURRENDER 40044
#define IDM_VERSION 40045
#define IDM_RULE_LIST 40048
#define IDM_QUIT_GAME 40049
#define IDM_TROOP_HIGH 40050
#define IDM_TROOP_LOW 40051
#define IDM_TROOP_GROUND 40052
#define IDM_TROOP_SEA 40053
#define IDM_TROOP_UNDERWATER 40054
#define IDM_LAND_MOVE_LIST 40055
#define IDM_STOP 40056
#define IDM_HELP 40059
#define IDM_LAND_TRANSPORT_LIST 40060
#define IDM_BRIEFING 40061
#define IDM_DELEGATE_TURN 40063
#define IDM_CANCEL_DELEGATION 40064
#define IDM_WEB_PAGE 40065
#define IDM_LAND_AVOID_LIST 40066
#define IDM_NEXT_SCALE 40067
#define IDM_CYCLE_LABELS 40068
#define IDM_END_PHASE_KEY 40069
#define IDM_MAP_LABELS 40070
#define IDM_WIN_LABELS 40071
#define IDM_CONVERT_NO_HISTORY 40072
#define IDM_SUPPLY_LINES 40073
#define IDM_RUN_AUTO_MOVE 40074
#define IDM_DESTROYED_LIST 40075
#define IDM_NETWORK_GAME 40076
#define IDM_TROOP_VERY_HIGH 40093
#define IDM_SIGHT_VERY_HIGH 40094
#define IDM_MAIL_ADDRESSES 40095
#define IDM_MAIL_RESUME_NETWORK 40096
#define IDM_BATTLE_RESULTS 40101
#define IDM_HISTORY 40102
#define IDM_CHAT 40103
#define IDM_AUTO_MOVE 40104
#define IDM_SCALE_SMALL 40105
#define IDM_NEXT_AREA_OVERLAY 40106
#define IDM_NEXT_INTERCEPT_OVERLAY 40107
#define IDM_TROOP_INFO 40108
#define IDM_WIN_INFO 40109
#define IDM_BORDERS 40110
#define IDM_MODE_SWITCH 40111
#define IDM_COMPOSITION 40112
#define IDM_MY_UNITS 40113
#define IDM_PLACEHOLDER 40200
// The Game popup's alliance submenus: proposal to countries 0..7 are 40077, 40078, 40092, 40079..40083;
// breaks are 40084..40091. The analysis-map modes are 41000 + mode.
#define IDM_PROPOSE_ALLIANCE_0 40077
#define IDM_PROPOSE_ALLIANCE_1 40078
#define IDM_PROPOSE_ALLIANCE_3 40079
#define IDM_PROPOSE_ALLIANCE_7 40083
#define IDM_BREAK_ALLIANCE_0 40084
#define IDM_BREAK_ALLIANCE_7 40091
#define IDM_PROPOSE_ALLIANCE_2 40092
#define IDM_ANALYSIS_NONE 41000
#define IDM_ANALYSIS_LAST 41026

// The network game's dialogs: a lost player's side, the wait for an alliance answer.
#define IDD_NET_LINE_LOST 137
#define IDD_ALLIANCE_REPLY_WAIT 139
#define IDC_LINE_LOST_COMPUTER 1034
#define IDC_LINE_LOST_DESTROYED 1035
#define IDC_LINE_LOST_TEXT 1036
#define IDC_ALLIANCE_ASKED_NAME 1040

// The rule setting dialog and the rule information window, the victory-condition dialog (modal) and
// its read-only window of a running game (all controls are made in code).
#define IDD_RULE_SETTING 6201
#define IDD_RULE_WINDOW 6202
#define IDD_WIN_INFO 6203
#define IDD_WIN_INFO_WINDOW 6204
// The weapon and troop detail windows.
#define IDD_WEAPON_INFO 111
#define IDD_TROOP_INFO 112
#define IDD_CUSTOM_COLOR 6205
// The host's choice of the network game to start.
#define IDD_NET_GAME_SELECT 138
#define IDC_GAME_SELECT_TEXT 1037
#define IDC_GAME_SELECT_NEW 1038
#define IDC_GAME_SELECT_RESUME 1039
#define IDC_GAME_SELECT_MAIL 1040
// The fight's invisible host dialog and the simplified combat panel (no controls in the template).
#define IDD_COMBAT_HOST 113
#define IDD_TROOP_RENAME 110

// The production-type list's copy-source chooser.
#define IDD_PRODUCT_COPY_SOURCE 146

// The network connection dialog and the gathering dialog of the same participants.
#define IDD_NET_CONNECT 135
#define IDD_NET_MAP_WAIT 136
#define IDC_NET_HOST_NAME 1002
#define IDC_NET_ROLE_HOST 1013
#define IDC_NET_ROLE_CLIENT 1014
#define IDC_NET_PROTOCOLS 1015
#define IDC_NET_HOSTS 1016
#define IDC_NET_PLAYER_NAME 1017
#define IDC_NET_DESCRIPTION 1018
#define IDC_NET_INFO 1019
#define IDC_NET_PARTICIPANTS 1020
#define IDC_NET_REFUSE 1021
#define IDC_NET_OK 1022
#define IDC_NET_CANCEL 1023
#define IDC_NET_CHAT 1024
#define IDC_MAP_WAIT_HOST 1025
#define IDC_MAP_WAIT_CLIENT 1026
#define IDC_MAP_WAIT_CHAT 1027
#define IDC_MAP_WAIT_DESCRIPTION 1028
#define IDC_MAP_WAIT_INFO 1029
#define IDC_MAP_WAIT_PARTICIPANTS 1030
#define IDC_MAP_WAIT_REFUSE 1031
// The mail settings, address input, mail server and automatic-send dialogs, and the mail slot dialog.
#define IDD_MAIL_ADDRESS 140
#define IDD_MAIL_ADDRESS_INPUT 141
#define IDD_MAIL_SEND 142
#define IDD_MAIL_SERVER 143
#define IDC_MAIL_NAME 1002
#define IDC_MAIL_OWN_ADDRESS 1041
#define IDC_MAIL_LIST 1042
#define IDC_MAIL_ADD 1043
#define IDC_MAIL_EDIT 1044
#define IDC_MAIL_REMOVE 1045
#define IDC_MAIL_LABEL1 1046
#define IDC_MAIL_LABEL2 1047
#define IDC_MAIL_LABEL3 1048
#define IDC_MAIL_MESSAGE 1051
#define IDC_MAIL_SETTINGS 1052
#define IDC_MAIL_SERVER_BUTTON 1054
#define IDC_MAIL_SMTP_SERVER 1055
#define IDC_MAIL_ACCOUNT 1056
#define IDC_MAIL_LABEL4 1057
#define IDC_MAIL_PASSWORD 1058
#define IDD_MAIL_PASSWORD 121
#define IDC_MAIL_PASSWORD_OK 1020
#define IDC_MAIL_PASSWORD_CANCEL 1021
#define IDC_MAIL_PASSWORD_NUMBER 1022
#define IDC_MAIL_PASSWORD_KEEP 1023
#define IDC_MAIL_PASSWORD_PROMPT 1024
#define IDC_MAIL_PASSWORD_NOTE 1025
