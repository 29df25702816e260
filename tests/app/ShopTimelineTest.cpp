// The bot through ten matches with the power shop between them: its purchases show in the
// timeline, the cards it bought are fired in the matches, a character is bought once the coin
// shop's ads have paid enough, each match takes its free-try card, and the balance adds up line
// by line (start + payouts - purchases = end).

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ShopTimelineTest, TenMatchesShowPurchasesAndABalanceThatAddsUp) {
    testing_support::TempDir dir;
    const testing_support::GameRun run = testing_support::RunGameProcess(
        "--headless --autoplay --matches 10 --seed 1 --data-dir " + dir.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    constexpr int kStart = 50;  // a fresh save's coins
    int balance = kStart, payouts = 0, spent = 0, purchases = 0, pending = 0, cardsFired = 0;
    int characters = 0, freeCards = 0;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("free card ", 0) == 0) {
            ++freeCards;
        }
        if (line.rfind("buy ", 0) == 0) {
            ++purchases;
            characters += line.rfind("buy character ", 0) == 0 ? 1 : 0;
            const std::size_t coins = line.find(" coins -> ");
            if (coins != std::string::npos) {
                const std::size_t from = line.rfind(' ', coins - 1) + 1;
                pending = std::stoi(line.substr(from, coins - from));
                EXPECT_GT(pending, 0) << line;
            }
        } else if (line.rfind("coins ", 0) == 0) {
            const int now = std::stoi(line.substr(6));
            EXPECT_GE(now, 0) << line;
            if (pending > 0) {
                EXPECT_EQ(now, balance - pending) << "a purchase charges its price: " << line;
                spent += pending;
                pending = 0;
            } else {
                EXPECT_GT(now, balance) << "only payouts raise the balance: " << line;
                payouts += now - balance;
            }
            balance = now;
        } else if (line.find(" power user ") != std::string::npos) {
            ++cardsFired;
        }
    }
    EXPECT_EQ(pending, 0) << "every coin purchase was followed by its balance";
    EXPECT_GT(purchases, 0) << run.output;
    EXPECT_GT(cardsFired, 0) << "the cards bought are used in the matches";
    EXPECT_GT(characters, 0) << "a character unlocked for coins";
    EXPECT_EQ(freeCards, 10) << "one free card a match";
    EXPECT_EQ(kStart + payouts - spent, balance);
}

}  // namespace
