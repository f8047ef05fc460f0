// Resource ids of the test dialogs.
#pragma once

#define IDD_TEST_OKCANCEL 9001
#define IDD_TEST_BINDING 9002
#define IDC_TEST_EDIT1 9101
#define IDC_TEST_EDIT2 9102
#define IDC_TEST_LABEL 9103
