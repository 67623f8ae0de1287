/*
 * Turns the run's settings into a job plan, then prints one input as one job. plan_job copies the
 * settings into three parts: the printer's set-up, the page writer's setup and the line reader's
 * settings. It also picks the printer's kanji code and the input mode. print_file writes the
 * set-up sequence and paginates a dump or text through one PageWriter. It then sends the
 * end-of-job command and reports geta marks, a UTF-8 hint, a read failure and an early stop at the
 * page range.
 */
#include "job/print_file.h"

#include <utility>

#include "dump/dump_page.h"
#include "input/code_sniff.h"
#include "input/converter.h"
#include "text/pagination.h"

namespace job {
namespace {

// Shift-JIS, UTF-8 and UTF-16 inputs, and any value the switch does not name, all put the printer
// into Shift-JIS.
lips::PrinterCode printer_code(encoding::KanjiCode code) {
  switch (code) {
    case encoding::KanjiCode::EUC:
      return lips::PrinterCode::EUC;
    case encoding::KanjiCode::JIS:
      return lips::PrinterCode::JIS;
    case encoding::KanjiCode::SJIS:
    case encoding::KanjiCode::UTF8:  // printed as the Shift-JIS they convert to
    case encoding::KanjiCode::UTF16:
      break;
  }
  return lips::PrinterCode::SJIS;
}

}  // namespace

JobPlan plan_job(const JobSettings& settings, std::string_view date_stamp) {
  JobPlan plan;
  const page::Layout layout{settings.paper, settings.landscape, settings.pages_per_sheet};
  plan.printer = {printer_code(settings.kanji_code), settings.lips3, settings.font_size,
                  page::paper_format(layout), settings.copies};
  plan.pages.layout = layout;
  plan.pages.font = settings.font_size;
  plan.pages.first_sheet = settings.first_sheet;
  plan.pages.last_sheet = settings.last_sheet;
  plan.pages.date_stamp = date_stamp;
  plan.pages.title = settings.title;
  plan.pages.code = encoding::printed_code(settings.kanji_code);
  plan.reader.code = encoding::printed_code(settings.kanji_code);
  plan.reader.tab_width = settings.tab_width;
  plan.reader.line_numbers = settings.line_numbers;
  plan.reader.strip_escapes = settings.strip_escapes;
  plan.dump = settings.dump_mode;
  plan.code = settings.kanji_code;
  // A dump shows the file's true bytes; text reads through the text-mode translation.
  plan.input_mode =
      settings.dump_mode ? input::InputStream::Mode::RAW : input::InputStream::Mode::TEXT;
  return plan;
}

JobReport print_file(const JobPlan& plan, input::InputStream& input, lips::PrinterStream& out) {
  JobReport report;
  lips::setup_printer(plan.printer, out);
  page::PageWriter pages(out, plan.pages);
  if (plan.dump) {
    dump::paginate_dump(input, pages, plan.code);
  } else {
    // With a converter the input reads through it; without one the input's start is only checked
    // for UTF-8, for the report.
    if (auto converter = input::make_converter(plan.code)) {
      input.convert_with(std::move(converter));
    } else {
      report.input_looks_utf8 = input::starts_like_utf8(input);
    }
    report.geta_marks = text::paginate_text(input, pages, plan.reader);
    // Marks made while converting are counted apart from those the paginator prints, so the two
    // are added.
    report.geta_marks += input.converted_geta_marks();
  }
  out.end_job();
  // The range ended while a byte was still readable, so the job stopped at its last sheet, not at
  // the input's end.
  if (pages.range_ended() && input.get() != input::InputStream::END) {
    report.stopped_after_sheet = plan.pages.last_sheet;
  }
  report.read_failed = input.failed();
  return report;
}

}  // namespace job
