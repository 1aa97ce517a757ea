#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testsupport {

// Read-back frames (RGBA, rows bottom-up) shrunk by an integer factor into a grid with a gap, for
// one picture that shows a whole run at a glance.
class ContactSheet {
public:
    ContactSheet(int frameWidth, int frameHeight, int shrink, int columns, int gap = 8)
        : m_fw(frameWidth), m_fh(frameHeight), m_shrink(std::max(1, shrink)), m_columns(std::max(1, columns)),
          m_gap(gap) {}

    // Box-filters the frame down and keeps it as the next cell.
    void Add(const std::vector<uint8_t>& rgba) {
        if (rgba.size() < static_cast<size_t>(m_fw) * m_fh * 4) return;
        const int cw = CellWidth(), ch = CellHeight();
        std::vector<uint8_t> cell(static_cast<size_t>(cw) * ch * 4);
        const int n = m_shrink * m_shrink;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < m_shrink; ++dy)
                        for (int dx = 0; dx < m_shrink; ++dx)
                            sum += rgba[(static_cast<size_t>(y * m_shrink + dy) * m_fw + x * m_shrink + dx) * 4 + c];
                    cell[(static_cast<size_t>(y) * cw + x) * 4 + c] = static_cast<uint8_t>(sum / n);
                }
        m_cells.push_back(std::move(cell));
    }

    int CellWidth() const { return m_fw / m_shrink; }
    int CellHeight() const { return m_fh / m_shrink; }
    size_t count() const { return m_cells.size(); }
    int Width() const { return m_gap + m_columns * (CellWidth() + m_gap); }
    int Height() const {
        const int rows = static_cast<int>((m_cells.size() + m_columns - 1) / m_columns);
        return m_gap + std::max(rows, 1) * (CellHeight() + m_gap);
    }

    // The sheet, bottom-up like the frames, the first cell at the top left, on a dark grey ground.
    std::vector<uint8_t> Compose() const {
        const int w = Width(), h = Height(), cw = CellWidth(), ch = CellHeight();
        std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < out.size(); i += 4) {
            out[i] = out[i + 1] = out[i + 2] = 40;
            out[i + 3] = 255;
        }
        for (size_t i = 0; i < m_cells.size(); ++i) {
            const int col = static_cast<int>(i % m_columns), row = static_cast<int>(i / m_columns);
            const int x0 = m_gap + col * (cw + m_gap);
            const int top = h - m_gap - row * (ch + m_gap); // rows count from the bottom
            for (int y = 0; y < ch; ++y)
                std::copy_n(m_cells[i].begin() + static_cast<size_t>(y) * cw * 4, cw * 4,
                            out.begin() + (static_cast<size_t>(top - ch + y) * w + x0) * 4);
        }
        return out;
    }

private:
    int m_fw, m_fh, m_shrink, m_columns, m_gap;
    std::vector<std::vector<uint8_t>> m_cells;
};

} // namespace testsupport
