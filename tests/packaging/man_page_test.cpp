// The manual against the programs themselves: every option that the usage text lists is
// documented with the values it spells out and its numeric default, both programs are named,
// and the page formats without a warning.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools.h"

namespace {

// One option line of the usage text, such as "-a[123]   Size A4 landscape [column]   (...)".
struct UsageOption {
  std::string line;
  char letter = 0;
  std::vector<std::string> forms;  // the values it spells out, as arguments: -a1 -a2 -a3
  std::string numeric_default;     // the value in parentheses, when it is a number
};

std::string usage_text(const std::string& program) {
  const support::ProgramResult result = packaging::run_tool(program, {"-h"});
  EXPECT_EQ(result.status, 0) << program;
  return result.err;
}

std::vector<UsageOption> usage_options(const std::string& usage) {
  // "-" letter, what follows it ("[123]", "0", "#" or nothing), an argument name ("TITLE"),
  // the description, and the default in parentheses.
  static const std::regex kOptionLine(R"(^ +-(\S)(\S*)(?: [A-Z]+)? {2,}.*?(?:\((.*)\))?$)");
  static const std::regex kNumber(R"([0-9]+)");
  std::vector<UsageOption> options;
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_match(line, match, kOptionLine)) continue;
    UsageOption option;
    option.line = line;
    option.letter = match[1].str()[0];
    std::string name = "-";  // appended, not concatenated: GCC 12 warns falsely at -O3 otherwise
    name += match[1].str();
    const std::string values = match[2].str();
    if (values.size() > 2 && values.front() == '[' && values.back() == ']') {
      for (char value : values.substr(1, values.size() - 2)) option.forms.push_back(name + value);
    } else if (!values.empty() && values != "#") {
      option.forms.push_back(name + values);
    }
    if (std::regex_match(match[3].str(), kNumber)) option.numeric_default = match[3].str();
    options.push_back(option);
  }
  return options;
}

std::string usage_program_name(const std::string& usage) {
  static const std::regex kUsageLine(R"(Usage: (\S+))");
  std::smatch match;
  return std::regex_search(usage, match, kUsageLine) ? match[1].str() : std::string();
}

// The manual as plain text, or an empty string when neither groff nor man is here.
std::string rendered_manual() {
  support::ProgramResult result;
  if (*GROFF_BIN) {
    result = packaging::run_tool(GROFF_BIN, {"-mandoc", "-Tascii", "-P-cbou", MAN_PAGE_SOURCE});
  } else if (*MAN_BIN) {
    result = packaging::run_tool(MAN_BIN, {"-l", MAN_PAGE_SOURCE});
  } else {
    return {};
  }
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

std::size_t indent_of(const std::string& line) {
  return line.find_first_not_of(' ');
}

// The lines of one section: from its heading to the next heading, which starts at column 0.
std::vector<std::string> section(const std::string& manual, const std::string& heading) {
  std::vector<std::string> lines;
  std::istringstream in(manual);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != ' ') {
      inside = line == heading;
    } else if (inside) {
      lines.push_back(line);
    }
  }
  return lines;
}

// The text of every entry of the OPTIONS list whose tag names the letter, such as "-t title,
// -ttitle" for t, joined into one line with single spaces.
std::string option_entry(const std::vector<std::string>& options_section, char letter) {
  std::size_t body_indent = std::string::npos;
  for (const std::string& line : options_section) {
    if (indent_of(line) != std::string::npos) {
      body_indent = indent_of(line);
      break;
    }
  }
  std::string entry;
  bool inside = false;
  for (const std::string& line : options_section) {
    const std::size_t indent = indent_of(line);
    if (indent == std::string::npos) continue;
    if (indent == body_indent) {
      inside = false;
      if (line[indent] == '-') {
        const std::string tag = line.substr(indent, line.find("  ", indent) - indent);
        std::istringstream pieces(tag);
        for (std::string piece; std::getline(pieces, piece, ',');) {
          const std::size_t dash = piece.find('-');
          if (dash != std::string::npos && dash + 1 < piece.size() && piece[dash + 1] == letter) {
            inside = true;
          }
        }
      }
    }
    if (inside) entry += line.substr(indent) + " ";
  }
  return entry;
}

// Whether word stands in text on its own: not inside a longer word, number or option.
bool has_word(const std::string& text, const std::string& word) {
  auto joins = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool free_before = at == 0 || (!joins(text[at - 1]) && text[at - 1] != '-');
    const std::size_t end = at + word.size();
    const bool free_after = end == text.size() || !joins(text[end]);
    if (free_before && free_after) return true;
  }
  return false;
}

TEST(ManPage, DocumentsEveryOptionOfTheUsageText) {
  const std::string manual = rendered_manual();
  if (manual.empty()) GTEST_SKIP() << "neither groff nor man is installed";
  const std::vector<std::string> options_section = section(manual, "OPTIONS");
  ASSERT_FALSE(options_section.empty()) << "no OPTIONS section in\n" << manual;
  for (const char* program : {FOLIOSET_BIN, FOLIOSET_SILENT_BIN}) {
    const std::string usage = usage_text(program);
    const std::vector<UsageOption> options = usage_options(usage);
    ASSERT_FALSE(options.empty()) << "no option lines found in the usage text\n" << usage;
    for (const UsageOption& option : options) {
      SCOPED_TRACE(option.line);
      const std::string entry = option_entry(options_section, option.letter);
      ASSERT_FALSE(entry.empty()) << "the manual has no entry for -" << option.letter;
      for (const std::string& form : option.forms) {
        EXPECT_TRUE(has_word(entry, form)) << form << " is not shown in: " << entry;
      }
      if (!option.numeric_default.empty()) {
        EXPECT_TRUE(has_word(entry, option.numeric_default))
            << "the default " << option.numeric_default << " is not given in: " << entry;
      }
    }
  }
}

TEST(ManPage, NamesBothPrograms) {
  const std::string manual = rendered_manual();
  if (manual.empty()) GTEST_SKIP() << "neither groff nor man is installed";
  std::string name_section, synopsis;
  for (const std::string& line : section(manual, "NAME")) name_section += line + " ";
  for (const std::string& line : section(manual, "SYNOPSIS")) synopsis += line + " ";
  for (const char* program : {FOLIOSET_BIN, FOLIOSET_SILENT_BIN}) {
    const std::string name = usage_program_name(usage_text(program));
    ASSERT_FALSE(name.empty()) << program << " -h shows no usage line";
    EXPECT_TRUE(has_word(name_section, name)) << name << " is missing from NAME";
    EXPECT_TRUE(has_word(synopsis, name)) << name << " is missing from SYNOPSIS";
  }
}

// Every manual of the project: the programs', the filter's and the viewer's.
TEST(ManPage, FormatsWithoutWarnings) {
  if (!*GROFF_BIN && !*MAN_BIN) GTEST_SKIP() << "neither groff nor man is installed";
  for (const char* page : {"folioset.1", "folioset-cups.8", "folioset-view.1"}) {
    SCOPED_TRACE(page);
    const std::string source = std::string(MAN_DIR) + "/" + page;
    support::ProgramResult result;
    if (*GROFF_BIN) {
      result = packaging::run_tool(GROFF_BIN, {"-mandoc", "-Tutf8", "-ww", "-z", source});
    } else {
      result = packaging::run_tool(MAN_BIN, {"--warnings=w", "-l", source});
    }
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
  }
}

}  // namespace
