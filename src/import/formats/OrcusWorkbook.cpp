/*
 * Builds a Workbook from .xlsx or .ods bytes by giving liborcus a Factory whose interfaces it
 * calls while parsing. Shared strings collect in Strings. Each appended sheet gets its own
 * SheetCells and a Sheet that writes cell values into it, and formula results reach the same cells
 * through that sheet's FormulaResult. Styles and sheet properties are accepted and dropped, since
 * only values are kept. readOrcusWorkbook checks the zip limits first, runs the loader, turns any
 * exception into a Turkish error and then copies every sheet's cells out of the factory in order.
 */
#include "SpreadsheetFiles.h"

#include "XlsxInlineStrings.h"
#include "ZipLimits.h"

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <QDate>

#include <deque>
#include <vector>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

namespace ss = orcus::spreadsheet;

namespace {

// The shared strings of the workbook: cells refer to them by index.
class Strings : public ss::iface::import_shared_strings
{
public:
    // Every call adds a new entry, even for a string already held, and returns its zero-based
    // index, which cells later pass to set_string: the third string appended gets index 2.
    size_t append(std::string_view s) override
    {
        m_strings.push_back(QString::fromUtf8(s.data(), qsizetype(s.size())));
        return m_strings.size() - 1;
    }
    // add does no lookup for an equal string, so it behaves exactly like append.
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    // Pieces of a rich-text string arrive one by one; their formatting calls above are ignored and
    // only the bytes are joined here.
    void append_segment(std::string_view s) override { m_segments.append(s.data(), qsizetype(s.size())); }
    // The joined pieces become one ordinary shared string, and the buffer is emptied so the next
    // rich string starts fresh; with no pieces appended, the stored string is empty.
    size_t commit_segments() override
    {
        const size_t index = append(std::string_view(m_segments.constData(), size_t(m_segments.size())));
        m_segments.clear();
        return index;
    }
    // An index the file never defined gives an empty string, which setText then ignores, so such a
    // cell stays blank rather than reading past the list.
    QString at(size_t index) const { return index < m_strings.size() ? m_strings[index] : QString(); }

private:
    std::deque<QString> m_strings;
    QByteArray m_segments;
};

// A formula's cached result, which is all a statement needs of it.
class FormulaResult : public ss::iface::import_formula
{
public:
    explicit FormulaResult(SheetCells *cells) : m_cells(cells) {}
    // The parser gives the cell first and a result after it; the row and column kept here are
    // where every following set_result_* call writes.
    void set_position(ss::row_t row, ss::col_t col) override { m_row = row; m_col = col; }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override
    {
        m_cells->setText(m_row, m_col, QString::fromUtf8(value.data(), qsizetype(value.size())));
    }
    void set_result_value(double value) override { m_cells->setNumber(m_row, m_col, value); }
    // Booleans are written as "1" and "0", the same as Sheet::set_bool does.
    void set_result_bool(bool value) override { m_cells->setText(m_row, m_col, value ? QStringLiteral("1") : QStringLiteral("0")); }
    // An empty result leaves the cell unset, so it drops out like any empty cell.
    void set_result_empty() override {}
    void commit() override {}

private:
    SheetCells *m_cells;
    ss::row_t m_row = 0;
    ss::col_t m_col = 0;
};

// Cell looks: none of them matter to a statement, but the .ods reader hands them over
// without asking whether anyone listens.
class NoStyles : public ss::iface::import_styles
{
public:
    void set_font_count(size_t) override {}
    void set_font_bold(bool) override {}
    void set_font_italic(bool) override {}
    void set_font_name(std::string_view) override {}
    void set_font_size(double) override {}
    void set_font_underline(ss::underline_t) override {}
    void set_font_underline_width(ss::underline_width_t) override {}
    void set_font_underline_mode(ss::underline_mode_t) override {}
    void set_font_underline_type(ss::underline_type_t) override {}
    void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_strikethrough_style(ss::strikethrough_style_t) override {}
    void set_strikethrough_type(ss::strikethrough_type_t) override {}
    void set_strikethrough_width(ss::strikethrough_width_t) override {}
    void set_strikethrough_text(ss::strikethrough_text_t) override {}
    // Every commit_* hands back index 0, because nothing is stored that a later index could point
    // to.
    size_t commit_font() override { return 0; }
    void set_fill_count(size_t) override {}
    void set_fill_pattern_type(ss::fill_pattern_t) override {}
    void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    size_t commit_fill() override { return 0; }
    void set_border_count(size_t) override {}
    void set_border_style(ss::border_direction_t, ss::border_style_t) override {}
    void set_border_color(ss::border_direction_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override {}
    size_t commit_border() override { return 0; }
    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    size_t commit_cell_protection() override { return 0; }
    void set_number_format_count(size_t) override {}
    void set_number_format_identifier(size_t) override {}
    void set_number_format_code(std::string_view) override {}
    size_t commit_number_format() override { return 0; }
    void set_cell_xf_count(size_t) override {}
    void set_cell_style_xf_count(size_t) override {}
    void set_dxf_count(size_t) override {}
    void set_xf_font(size_t) override {}
    void set_xf_fill(size_t) override {}
    void set_xf_border(size_t) override {}
    void set_xf_protection(size_t) override {}
    void set_xf_number_format(size_t) override {}
    void set_xf_style_xf(size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(ss::hor_alignment_t) override {}
    void set_xf_vertical_alignment(ss::ver_alignment_t) override {}
    size_t commit_cell_xf() override { return 0; }
    size_t commit_cell_style_xf() override { return 0; }
    size_t commit_dxf() override { return 0; }
    void set_cell_style_count(size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(size_t) override {}
    void set_cell_style_builtin(size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    size_t commit_cell_style() override { return 0; }
};

// Column widths, hidden rows and merged ranges: nothing a statement needs, but the .ods
// reader expects somewhere to hand them.
class SheetProperties : public ss::iface::import_sheet_properties
{
public:
    void set_column_width(ss::col_t, double, orcus::length_unit_t) override {}
    void set_column_hidden(ss::col_t, bool) override {}
    void set_row_height(ss::row_t, double, orcus::length_unit_t) override {}
    void set_row_hidden(ss::row_t, bool) override {}
    void set_merge_cell_range(const ss::range_t &) override {}
};

class Sheet : public ss::iface::import_sheet
{
public:
    // The formula object writes into this sheet's cells; the strings belong to the Factory, whose
    // members destroy the sheets before the strings they refer to.
    Sheet(SheetCells *cells, const Strings &strings) : m_cells(cells), m_strings(strings), m_formula(cells) {}

    ss::iface::import_formula *get_formula() override { return &m_formula; }
    ss::iface::import_sheet_properties *get_sheet_properties() override { return &m_properties; }
    // Untyped text is stored as it comes; no number is read out of it here.
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        m_cells->setText(row, col, QString::fromUtf8(s.data(), qsizetype(s.size())));
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override
    {
        m_cells->setText(row, col, m_strings.at(sindex));
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override { m_cells->setNumber(row, col, value); }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        m_cells->setText(row, col, value ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Only the date part is kept, as an ISO date such as 2024-03-05; hour, minute and second are
    // ignored, and an impossible date such as month 13 leaves the cell empty.
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int, int, double) override
    {
        const QDate date(year, month, day);
        if (date.isValid())
            m_cells->setText(row, col, date.toString(Qt::ISODate));
    }
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    // The full .xlsx grid of 1048576 rows by 16384 columns is reported; SheetCells itself drops
    // columns from MaxColumns on and rows past ten million.
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

private:
    SheetCells *m_cells;
    const Strings &m_strings;
    FormulaResult m_formula;
    SheetProperties m_properties;
};

// Cell addresses as .xlsx writes them ("B12", "$B$12", "Sayfa1!A1:C3"), zero-based.
class A1Resolver : public ss::iface::import_reference_resolver
{
public:
    // The sheet part of the result is always 0, and an address cellOfA1 cannot read throws
    // std::invalid_argument instead of yielding a guessed cell.
    ss::src_address_t resolve_address(std::string_view address) override
    {
        const auto cell = cellOfA1(address);
        if (!cell)
            throw std::invalid_argument("not an A1 address");
        return {0, ss::row_t(cell->first), ss::col_t(cell->second)};
    }
    // Split at the first colon: "A1:C3" gives its two corners, and a single address such as "B12"
    // gives a range whose start and end are the same cell.
    ss::src_range_t resolve_range(std::string_view range) override
    {
        const size_t colon = range.find(':');
        if (colon == std::string_view::npos) {
            const ss::src_address_t one = resolve_address(range);
            return {one, one};
        }
        return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};

class Factory : public ss::iface::import_factory
{
public:
    ss::iface::import_shared_strings *get_shared_strings() override { return &m_strings; }
    ss::iface::import_styles *get_styles() override { return &m_styles; }
    ss::iface::import_reference_resolver *get_reference_resolver(ss::formula_ref_context_t) override { return &m_resolver; }
    // Sheets must arrive in order with no gaps, index 0 first, then 1, and at most 256 of them;
    // any other index or a 257th sheet gets nullptr. m_cells and m_sheets grow together, so
    // position i in one matches position i in the other.
    ss::iface::import_sheet *append_sheet(ss::sheet_t index, std::string_view name) override
    {
        if (index < 0 || size_t(index) != m_sheets.size() || m_sheets.size() >= 256)
            return nullptr;
        // Each sheet's cells stay where they are while more sheets come.
        m_cells.push_back(std::make_unique<SheetCells>());
        m_cells.back()->name = QString::fromUtf8(name.data(), qsizetype(name.size()));
        m_sheets.push_back(std::make_unique<Sheet>(m_cells.back().get(), m_strings));
        return m_sheets.back().get();
    }
    // Names are compared after UTF-8 decoding; with two sheets of the same name the first wins,
    // and an unknown name gives nullptr.
    ss::iface::import_sheet *get_sheet(std::string_view name) override
    {
        const QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
        for (size_t i = 0; i < m_cells.size(); ++i)
            if (m_cells[i]->name == wanted)
                return m_sheets[i].get();
        return nullptr;
    }
    ss::iface::import_sheet *get_sheet(ss::sheet_t index) override
    {
        return index >= 0 && size_t(index) < m_sheets.size() ? m_sheets[size_t(index)].get() : nullptr;
    }
    void finalize() override {}

    // Copies every sheet's cells in the order they were appended; the strings are already
    // resolved, so the Workbook needs nothing from the factory afterwards.
    Workbook workbook() const
    {
        Workbook book;
        for (const auto &cells : m_cells)
            book << *cells;
        return book;
    }

private:
    Strings m_strings;
    A1Resolver m_resolver;
    NoStyles m_styles;
    std::vector<std::unique_ptr<SheetCells>> m_cells;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
};

} // namespace

std::optional<Workbook> readOrcusWorkbook(const QByteArray &bytes, OrcusFormat format, QString &error)
{
    const std::string_view stream(bytes.constData(), size_t(bytes.size()));
    // The zip's limits are checked before liborcus sees the bytes, for .ods as well as .xlsx, and
    // the message gives MaxZipTotalBytes in MB.
    if (!zipWithinLimits(bytes)) {
        error = QStringLiteral("Dosya bozuk ya da açıldığında %1 MB'tan büyük: bir hesap özeti çalışma kitabı bekleniyordu.")
                    .arg(MaxZipTotalBytes / (1024 * 1024));
        return std::nullopt;
    }
    // The factory is declared outside the try so that, for .ods, the cells it gathered are still
    // there when the workbook is built after the block.
    Factory factory;
    try {
        if (format == OrcusFormat::Xlsx) {
            orcus::orcus_xlsx loader(&factory);
            loader.read_stream(stream);
            // For .xlsx the workbook is built here so it can be handed to addXlsxInlineStrings
            // with the raw bytes before it is returned.
            Workbook book = factory.workbook();
            addXlsxInlineStrings(bytes, book);
            return book;
        } else {
            orcus::orcus_ods loader(&factory);
            loader.read_stream(stream);
        }
    } catch (const std::exception &) {
        error = format == OrcusFormat::Xlsx
            ? QStringLiteral("Dosya bir Excel (.xlsx) çalışma kitabı olarak okunamadı: bozuk ya da eksik.")
            : QStringLiteral("Dosya bir OpenDocument (.ods) hesap tablosu olarak okunamadı: bozuk ya da eksik.");
        return std::nullopt;
    }
    return factory.workbook();
}
