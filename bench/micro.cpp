// Micro-benchmarks of the hot paths, each alone and in memory, on the 1 MiB inputs of bench/run:
// the line reader, the dump row formatter, the byte writer, and whole jobs without the process
// around them. Printer bytes go to /dev/null through the real writer and sink.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dump/dump_line.h"
#include "encoding/title.h"
#include "input/stream.h"
#include "inputs.h"
#include "job/date_stamp.h"
#include "job/options.h"
#include "job/print_file.h"
#include "job/settings.h"
#include "lips/sink.h"
#include "lips/stream.h"
#include "page/geometry.h"
#include "page/line_buffer.h"
#include "text/line_reader.h"

namespace {

const std::string& ascii_input() {
  static const std::string text = bench::ascii_text(bench::kMiB);
  return text;
}
const std::string& sjis_input() {
  static const std::string text = bench::sjis_text(bench::kMiB);
  return text;
}
const std::string& random_input() {
  static const std::string bytes = bench::random_bytes(bench::kMiB);
  return bytes;
}

// A job planned as the program plans it for the given options, writing to /dev/null.
class NullJob {
 public:
  explicit NullJob(std::initializer_list<std::string_view> options)
      : fd_(::open("/dev/null", O_WRONLY | O_CLOEXEC)), sink_(lips::Sink::to_fd(fd_)), out_(sink_) {
    const std::vector<std::string_view> args(options);
    job::JobSettings settings;
    for (std::size_t i = 0; i < args.size(); ++i) {
      i = job::apply_option(settings, args, i).last;
    }
    date_stamp_ = job::make_date_stamp("0", 0);
    job::normalise_settings(settings);
    plan_ = job::plan_job(settings, date_stamp_);
    plan_.reader.chars_per_line =
        page::page_geometry(plan_.pages.layout, plan_.pages.font).chars_per_line;
  }
  ~NullJob() {
    out_.flush();
    ::close(fd_);
  }
  NullJob(const NullJob&) = delete;
  NullJob& operator=(const NullJob&) = delete;

  const job::JobPlan& plan() const { return plan_; }
  input::InputStream& input() { return input_; }
  lips::PrinterStream& out() { return out_; }

  // Starts a job on `input`, read from the start in the plan's mode.
  void start(const std::string& input) { input_.attach_memory(input, true, plan_.input_mode); }

 private:
  int fd_;
  lips::Sink sink_;
  lips::PrinterStream out_;
  std::string date_stamp_;
  job::JobPlan plan_;
  input::InputStream input_;
};

void set_bytes(benchmark::State& state, const std::string& input) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(input.size()));
}

// The line reader alone: every printed line of the input, none placed.
void line_reader(benchmark::State& state, const std::string& input,
                 std::initializer_list<std::string_view> options) {
  NullJob null(options);
  page::LineBuffer line;
  int64_t lines = 0;
  for (auto _ : state) {
    null.start(input);
    text::LineReader reader(null.input(), line, null.plan().reader);
    while (reader.read_line() != text::Read::END) {
      benchmark::DoNotOptimize(line.bytes);
      ++lines;
    }
  }
  set_bytes(state, input);
  state.counters["lines"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(line_reader, ascii, ascii_input(), {});
BENCHMARK_CAPTURE(line_reader, ascii_n_a1_fs, ascii_input(), {"-n", "-a1", "-fs"});
BENCHMARK_CAPTURE(line_reader, sjis, sjis_input(), {});

// The dump row formatter alone: every row of the input after a fixed address field.
void dump_rows(benchmark::State& state, const std::string& input,
               std::initializer_list<std::string_view> options) {
  NullJob null(options);
  const int32_t pages_per_sheet = null.plan().pages.layout.pages_per_sheet;
  const std::string_view address = pages_per_sheet == 3 ? "0000  " : " 000000  ";
  page::LineBuffer line;
  for (auto _ : state) {
    null.start(input);
    dump::RowFormatter rows(pages_per_sheet == 2, null.plan().code);
    bool more = true;
    while (more) {
      line.assign(address);
      more = rows.format_dump_line(null.input(), line);
      benchmark::DoNotOptimize(line.bytes);
    }
  }
  set_bytes(state, input);
}
BENCHMARK_CAPTURE(dump_rows, d2_random, random_input(), {"-d2"});
BENCHMARK_CAPTURE(dump_rows, d3_random, random_input(), {"-d3"});
BENCHMARK_CAPTURE(dump_rows, d2_sjis, sjis_input(), {"-d2"});

// The byte writer, one put_byte per byte of text.
void writer_put_byte(benchmark::State& state) {
  NullJob null({});
  const std::string& input = ascii_input();
  lips::PrinterStream& out = null.out();
  for (auto _ : state) {
    for (const char c : input) out.put_byte(static_cast<unsigned char>(c));
  }
  set_bytes(state, input);
}
BENCHMARK(writer_put_byte);

// The byte writer as place_line uses it: a position command, then the line's bytes in one call.
void writer_place_lines(benchmark::State& state) {
  NullJob null({});
  const std::string& input = ascii_input();
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < input.size();) {
    const std::size_t end = input.find('\n', start);
    lines.push_back(std::string_view(input).substr(start, end - start));
    start = end + 1;
  }
  lips::PrinterStream& out = null.out();
  for (auto _ : state) {
    int32_t y = 0;
    for (const std::string_view line : lines) {
      out.move_to(1700 + y, 600);
      out.put_bytes(reinterpret_cast<const unsigned char*>(line.data()), line.size());
      y = (y + 423) % 27918;
    }
  }
  set_bytes(state, input);
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(writer_place_lines);

// A whole job in memory: set-up, pagination and placement, and the end-of-job command.
void whole_job(benchmark::State& state, const std::string& input,
               std::initializer_list<std::string_view> options) {
  NullJob null(options);
  for (auto _ : state) {
    null.start(input);
    job::print_file(null.plan(), null.input(), null.out());
  }
  set_bytes(state, input);
}
BENCHMARK_CAPTURE(whole_job, ascii, ascii_input(), {});
BENCHMARK_CAPTURE(whole_job, ascii_n_a1_fs, ascii_input(), {"-n", "-a1", "-fs"});
BENCHMARK_CAPTURE(whole_job, sjis, sjis_input(), {});
BENCHMARK_CAPTURE(whole_job, d2_random, random_input(), {"-d2"});
BENCHMARK_CAPTURE(whole_job, d3_random, random_input(), {"-d3"});

}  // namespace

BENCHMARK_MAIN();
