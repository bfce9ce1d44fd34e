#include "analysis/text_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/analysis/failing_reads.h"
#include "tests/support/locale_guard.h"

namespace {

struct Read {
  std::vector<std::string> lines;
  std::vector<bool> tooLong;
  bool readFailed = false;
};

// A file of the bytes given, in a folder of its own, open for reading while the object lives.
class OpenText {
 public:
  explicit OpenText(const std::string& bytes) {
    const std::string path = dir_.File("t.csv");
    nv4test::WriteFileBytes(path, bytes);
    fd_ = ::open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd_, 0) << path;
  }
  ~OpenText() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenText(const OpenText&) = delete;
  OpenText& operator=(const OpenText&) = delete;
  int fd() const { return fd_; }

 private:
  nv4test::TempDir dir_;
  int fd_ = -1;
};

// The lines of the whole file; with failAt >= 0, read through reads that fail at that byte.
Read ReadAll(const std::string& bytes, int maxChars, long long failAt = -1) {
  const OpenText file(bytes);
  Read read;
  TextLines::Room room;
  const nv4test::FailingReads failing(failAt);
  TextLines lines(file.fd(), maxChars, &room, 0, -1,
                  failAt < 0 ? TextLines::ReadAt{::pread} : nv4test::FailingReads::Read);
  TextLines::Line line;
  int expectedNumber = 0;
  while (lines.Next(&line)) {
    EXPECT_EQ(line.number, ++expectedNumber);
    EXPECT_EQ(line.length, static_cast<int>(std::string(line.text).size()));
    read.lines.emplace_back(line.text);
    read.tooLong.push_back(line.tooLong);
  }
  read.readFailed = lines.readFailed();
  return read;
}

// The lines of the parts of an open file cut at first and second, taken in order up to the first
// whose read failed, as the clicks reader takes them.
Read ReadThreeParts(int fd, int maxChars, TextLines::Room* room, long long first,
                    long long second, TextLines::ReadAt readAt = ::pread) {
  Read parts;
  const long long cuts[][2] = {{0, first}, {first, second}, {second, -1}};
  for (const auto& cut : cuts) {
    TextLines lines(fd, maxChars, room, cut[0], cut[1], readAt);
    TextLines::Line line;
    int expectedNumber = 0;
    while (lines.Next(&line)) {
      EXPECT_EQ(line.number, ++expectedNumber);
      parts.lines.emplace_back(line.text);
      parts.tooLong.push_back(line.tooLong);
    }
    parts.readFailed = lines.readFailed();
    if (parts.readFailed) break;
  }
  return parts;
}

using Lines = std::vector<std::string>;

TEST(TextLines, EveryLineEndIsOneLineEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    Lines lines;
  };
  const Case kCases[] = {
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR LF, as written on Windows", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"mixed", "a\r\n\nb\rc\n", {"a", "", "b", "c"}},
      {"no end on the last line", "a\nb", {"a", "b"}},
      {"empty file", "", {}},
      {"only a line end", "\r\n", {""}},
      {"CR CR is two ends", "a\r\rb", {"a", "", "b"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadAll(c.bytes, 100).lines, c.lines);
  }
}

TEST(TextLines, CrLfSplitAcrossReadBlocksIsOneLineEnd) {
  // The reader takes the file in blocks of 256 KiB; put the CR last in the first block.
  const size_t block = 256 * 1024;
  std::string bytes;
  while (bytes.size() + 10 < block) bytes += "123456789\n";
  bytes += std::string(block - 1 - bytes.size(), 'x') + "\r\nlast\r\n";
  Read read = ReadAll(bytes, 1000);
  ASSERT_GE(read.lines.size(), 2u);
  EXPECT_EQ(read.lines.back(), "last");
  EXPECT_NE(read.lines[read.lines.size() - 2], "");
  for (const std::string& line : read.lines) EXPECT_EQ(line.find('\r'), std::string::npos);
}

TEST(TextLines, OverLongLinesAreCutAndMarked) {
  Read read = ReadAll("abcdef\nabc\r\nabcd", 4);
  EXPECT_EQ(read.lines, (Lines{"abcd", "abc", "abcd"}));
  EXPECT_EQ(read.tooLong, (std::vector<bool>{true, false, false}));
}

// The parts of a file cut at any two offsets hand out the file's lines once each, in order, as
// the reading of the whole file gives them: whatever line end or over-long line a cut falls in.
TEST(TextLines, PartsCutAnywhereHandOutEveryLineOnce) {
  const std::string kTexts[] = {
      "ab\ncd\r\nef\rgh\r\r\n\nij", "\r\n\r\nx\r", "abcdefgh\nab\r\nabcdefghij\n", "", "\n\n"};
  constexpr int kMaxChars = 5;
  TextLines::Room room;
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const OpenText file(text);
    const Read whole = ReadAll(text, kMaxChars);
    const long long size = static_cast<long long>(text.size());
    for (long long first = 0; first <= size + 1; ++first) {
      for (long long second = first; second <= size + 1; ++second) {
        SCOPED_TRACE(testing::Message() << "cut at " << first << " and " << second);
        const Read parts = ReadThreeParts(file.fd(), kMaxChars, &room, first, second);
        EXPECT_EQ(parts.lines, whole.lines);
        EXPECT_EQ(parts.tooLong, whole.tooLong);
        EXPECT_FALSE(parts.readFailed);
      }
    }
  }
}

// A read that fails part way hands out the lines whose ends were read before it and no line
// after: before, the bytes read of the line it cut short came out as a whole line.
TEST(TextLines, AReadThatFailsPartWayHandsOutOnlyTheWholeLinesBeforeIt) {
  struct Case {
    const char* what;
    std::string bytes;
    long long failAt;
    Lines lines;
    bool failed;
  };
  const Case kCases[] = {
      {"inside a line", "ab\ncd\nef\n", 4, {"ab"}, true},
      {"on a line's end", "ab\ncd\nef\n", 5, {"ab"}, true},
      {"just after a line's end", "ab\ncd\nef\n", 6, {"ab", "cd"}, true},
      {"on the LF of a CR LF, whose CR ends the line", "ab\r\ncd", 3, {"ab"}, true},
      {"inside an over-long line", "abcdefgh\nab", 6, {}, true},
      {"at the first byte", "ab\n", 0, {}, true},
      {"where the end of the file would be read", "ab\ncd", 5, {"ab"}, true},
      {"where the end of the file would be read, after a line end", "ab\ncd\n", 6,
       {"ab", "cd"}, true},
      {"past the end of the file", "ab\ncd", 6, {"ab", "cd"}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Read read = ReadAll(c.bytes, 4, c.failAt);
    EXPECT_EQ(read.lines, c.lines);
    EXPECT_EQ(read.readFailed, c.failed);
  }
}

// Parts cut at any two offsets of a file whose reads fail at any byte, taken in order up to the
// first whose read failed, as the clicks reader takes them: they hand out the lines whose ends
// lie before that byte, as the reading of the whole file does, and the read is said to fail.
TEST(TextLines, PartsOfAFileThatFailsAnywhereHandOutOnlyWholeLines) {
  const std::string kTexts[] = {
      "ab\ncd\r\nef\rgh\r\r\n\nij", "\r\n\r\nx\r", "abcdefgh\nab\r\nabcdefghij\n", "\n\n"};
  constexpr int kMaxChars = 5;
  TextLines::Room room;
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const OpenText file(text);
    const long long size = static_cast<long long>(text.size());
    for (long long failAt = 0; failAt <= size + 1; ++failAt) {
      SCOPED_TRACE(testing::Message() << "reads fail at " << failAt);
      // The lines of the bytes before the failure, but a last one that they cut short: one
      // without a line end, unless the whole file was read.
      const std::string before = text.substr(0, static_cast<std::size_t>(failAt));
      Read whole = ReadAll(before, kMaxChars);
      if (failAt <= size && !before.empty() && before.back() != '\n' && before.back() != '\r') {
        whole.lines.pop_back();
        whole.tooLong.pop_back();
      }
      const Read wholeFailing = ReadAll(text, kMaxChars, failAt);
      EXPECT_EQ(wholeFailing.lines, whole.lines);
      EXPECT_EQ(wholeFailing.readFailed, failAt <= size);
      const nv4test::FailingReads failing(failAt);
      for (long long first = 0; first <= size + 1; ++first) {
        for (long long second = first; second <= size + 1; ++second) {
          SCOPED_TRACE(testing::Message() << "cut at " << first << " and " << second);
          const Read parts = ReadThreeParts(file.fd(), kMaxChars, &room, first, second,
                                            nv4test::FailingReads::Read);
          EXPECT_EQ(parts.lines, whole.lines);
          EXPECT_EQ(parts.tooLong, whole.tooLong);
          EXPECT_EQ(parts.readFailed, failAt <= size);
        }
      }
    }
  }
}

// A read that fails in the reads past a part's end, a little at first and more each time: inside
// the part's last line, that line is none, and the read fails; past its end, the line is whole
// and the failure is the next part's. Before, the bytes read of a line cut short came out whole.
TEST(TextLines, AReadThatFailsPastAPartsEndCutsOnlyTheLineItFallsIn) {
  constexpr long long kCut = 1000;
  constexpr long long kLong = 40000;  // the part's last line, read past the cut in 4 reads
  const std::string text =
      "a\n" + std::string(static_cast<std::size_t>(kLong), 'x') + "\nb\nc\n";
  const long long longEnd = 2 + kLong;
  struct Case {
    const char* what;
    long long failAt;
    std::size_t firstPartLines, secondPartLines;
    bool firstPartFails;
  };
  const Case kCases[] = {
      {"in the first read past the cut", kCut + 10, 1, 0, true},
      {"in the second read past the cut", kCut + 4096 + 10, 1, 0, true},
      {"in the third read past the cut", kCut + 12288 + 10, 1, 0, true},
      {"on the last line's end", longEnd, 1, 0, true},
      {"just after the last line's end", longEnd + 1, 2, 0, false},
      {"inside the next part's first line", longEnd + 2, 2, 0, false},
      {"after the next part's first line", longEnd + 3, 2, 1, false},
  };
  const OpenText file(text);
  TextLines::Room room;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const nv4test::FailingReads failing(c.failAt);
    TextLines::Line line;
    TextLines first(file.fd(), 100, &room, 0, kCut, nv4test::FailingReads::Read);
    std::size_t firstLines = 0;
    while (first.Next(&line)) ++firstLines;
    EXPECT_EQ(firstLines, c.firstPartLines);
    EXPECT_EQ(first.readFailed(), c.firstPartFails);
    if (first.readFailed()) continue;
    TextLines second(file.fd(), 100, &room, kCut, -1, nv4test::FailingReads::Read);
    std::size_t secondLines = 0;
    while (second.Next(&line)) ++secondLines;
    EXPECT_EQ(secondLines, c.secondPartLines);
    EXPECT_TRUE(second.readFailed());
  }
}

// A file cut into many parts is read about once between them, however its lines fall: a part
// lying wholly inside a line begun before it reads no further than its own end. Only the part
// that owns a long line reads past its end, once, to the line's end.
TEST(TextLines, PartsReadTheFileAboutOnceBetweenThem) {
  constexpr long long kSize = 1 << 20;
  constexpr long long kPartBytes = 64 * 1024;
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t lines;
  };
  const Case kCases[] = {
      {"zero bytes, no line end", std::string(kSize, '\0'), 1},
      {"one line of text, no line end", std::string(kSize, 'x'), 1},
      {"a line end only at the very end", std::string(kSize - 2, 'x') + "\r\n", 1},
      {"a long line between short ones",
       "a\nb\n" + std::string(kSize - 8, 'x') + "\nc\nd", 5},
      {"short lines", [] {
         std::string text;
         while (text.size() < kSize) text += "1,2,3\r\n";
         return text;
       }(), kSize / 7 + 1},
  };
  nv4test::TempDir dir;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("t.csv");
    nv4test::WriteFileBytes(path, c.bytes);
    const long long size = static_cast<long long>(c.bytes.size());
    long long bytesRead = 0;
    std::size_t lineCount = 0;
    long long parts = 0;
    for (long long from = 0; from < size; from += kPartBytes, ++parts) {
      const int fd = open(path.c_str(), O_RDONLY);
      ASSERT_GE(fd, 0);
      TextLines::Room room;
      TextLines lines(fd, 100, &room, from, from + kPartBytes < size ? from + kPartBytes : -1);
      TextLines::Line line;
      while (lines.Next(&line)) ++lineCount;
      EXPECT_FALSE(lines.readFailed());
      bytesRead += lines.bytesRead();
      close(fd);
    }
    EXPECT_EQ(lineCount, c.lines);
    // Each part's own bytes and the one before them, and a long line's bytes once more.
    EXPECT_LE(bytesRead, 2 * size + parts);
  }
}

// A part's last line runs on into the next part, read there a little at a time and then in whole
// blocks: a CR LF split between two of those reads is still one line end, for both parts.
TEST(TextLines, CrLfSplitBetweenReadsPastAPartsEndIsOneLineEnd) {
  constexpr long long kCut = 1000;
  // The CR last in the first, second, third and sixth read past the cut.
  const long long kCrAfterCut[] = {4095, 12287, 28671, 258047};
  nv4test::TempDir dir;
  for (const long long crAfterCut : kCrAfterCut) {
    SCOPED_TRACE(crAfterCut);
    const std::string text =
        "a\n" + std::string(static_cast<std::size_t>(kCut + crAfterCut - 2), 'x') + "\r\nb\rc";
    ASSERT_EQ(text[static_cast<std::size_t>(kCut + crAfterCut)], '\r');
    const std::string path = dir.File("t.csv");
    nv4test::WriteFileBytes(path, text);
    std::vector<std::string> lines;
    for (const long long cut : {kCut, -1LL}) {
      const int fd = open(path.c_str(), O_RDONLY);
      ASSERT_GE(fd, 0);
      TextLines::Room room;
      TextLines part(fd, 100, &room, cut < 0 ? kCut : 0, cut);
      TextLines::Line line;
      while (part.Next(&line)) lines.emplace_back(line.text);
      close(fd);
    }
    EXPECT_EQ(lines, ReadAll(text, 100).lines);
    EXPECT_EQ(lines.size(), 4u);
  }
}

}  // namespace
