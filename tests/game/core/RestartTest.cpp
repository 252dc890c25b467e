// Two runs of the program on one data folder: the second credits the time between them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

std::string RunHeadless(const std::string& args) {
    std::string cmd = std::string(EMBERISLE_BINARY) + " --headless " + args + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << out;
    return out;
}

}  // namespace

TEST(Restart, TheSecondRunCreditsTheTimeSinceTheFirstQuit) {
    std::string dir = ::testing::TempDir() + "emberisle-restart";
    std::filesystem::remove_all(dir);
    std::string scene = std::string(EMBERISLE_TEST_DIR) + "/fixtures/restart.json";
    std::string input = dir + "-quit.txt";
    std::ofstream(input) << "1 quit\n";

    std::string first = RunHeadless("--scene " + scene + " --data-dir " + dir + " --now 2026-12-23T07:00:00+09:00 --input " + input);
    EXPECT_NE(first.find("セーブデータがないのでセーブデータ作成"), std::string::npos) << first;
    EXPECT_NE(first.find("アプリが中断されたのでセーブ"), std::string::npos) << first;

    // An hour after the first run began; it quit one second in.
    std::string second = RunHeadless("--scene " + scene + " --data-dir " + dir + " --now 2026-12-23T08:00:00+09:00 --seconds 0.1 --dump");
    EXPECT_NE(second.find("オフラインでの経過時間:3599秒"), std::string::npos) << second;
    EXPECT_NE(second.find("オフライン獲得資源数:719"), std::string::npos) << second;
    EXPECT_NE(second.find("資源獲得に達さなくて余った時間:4.000"), std::string::npos) << second;
}
