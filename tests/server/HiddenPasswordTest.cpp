#include "server/app/HiddenPassword.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Arguments {
  const char* name;
  std::vector<std::string> given;
  std::vector<std::string> shown;
};

void PrintTo(const Arguments& row, std::ostream* os) { *os << row.name; }

class BlanksThePassword : public testing::TestWithParam<Arguments> {};

TEST_P(BlanksThePassword, InTheArgumentsThemselves) {
  std::vector<std::string> args = GetParam().given;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  lobbyd::BlankDatabasePassword(int(argv.size()), argv.data());
  EXPECT_EQ(std::vector<std::string>(argv.begin(), argv.end()), GetParam().shown);
}

const std::string kProgram = "vintrel-lobbyd";

INSTANTIATE_TEST_SUITE_P(
    Table, BlanksThePassword,
    testing::Values(Arguments{"SeparateValue",
                              {kProgram, "--db", "postgresql://lobby:s3cr:et@db.example:5432/vintrel"},
                              {kProgram, "--db", "postgresql://lobby:*******@db.example:5432/vintrel"}},
                    Arguments{"JoinedValue",
                              {kProgram, "--port", "16247", "--db=postgres://lobby:pw@db/vintrel?sslmode=require"},
                              {kProgram, "--port", "16247", "--db=postgres://lobby:**@db/vintrel?sslmode=require"}},
                    Arguments{"AtSignInThePassword",
                              {kProgram, "--db", "postgresql://lobby:a@b@db/vintrel"},
                              {kProgram, "--db", "postgresql://lobby:***@db/vintrel"}},
                    Arguments{"NoPassword",
                              {kProgram, "--db", "postgresql://lobby@/vintrel?host=/run/postgresql&passfile=/x:y@z"},
                              {kProgram, "--db", "postgresql://lobby@/vintrel?host=/run/postgresql&passfile=/x:y@z"}},
                    Arguments{"AFile",
                              {kProgram, "--db", "/srv/a:b@c/lobby.sqlite"},
                              {kProgram, "--db", "/srv/a:b@c/lobby.sqlite"}},
                    Arguments{"OtherOptionsAlone",
                              {kProgram, "--listen", "postgresql://u:p@h/d", "--db"},
                              {kProgram, "--listen", "postgresql://u:p@h/d", "--db"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
