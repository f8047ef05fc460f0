// Resource ids of the resource script.
#pragma once

// The start-up question between the simple and the normal data set.
#define IDD_MODE_CHOICE 152
#define IDC_MODE_SIMPLE 1059
#define IDC_MODE_NORMAL 1060
