// The help page the Help menu opens lies in the program folder's help folder as a readable HTML page.
#include "data_path.h"
#include "game.h"
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <string>

TEST(HelpPageTest, TheDataSetBringsTheHelpPage)
{
    std::string path;
    VRHCGame::BuildDataPath(path, "help\\index.html", DF_ROOT);
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(page.find("<html"), std::string::npos);
    EXPECT_NE(page.find("</html>"), std::string::npos);
}
