#pragma once

#include "cells.h"
#include "fullform.h"
#include "plainform.h"
#include "twips.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// Where a Trimora window's client area shows the photograph and its cell
// buttons, in pixels from the client area's top-left corner: an edition's
// form as the benchmarks meet it on the screen.
struct ScreenLayout
{
    trimora::WindowLayout form;
    QSize client;

    static ScreenLayout of(const trimora::WindowLayout &form)
    {
        const trimora::PixelSize size = trimora::pixelSize(form.client);
        return {form, {size.width, size.height}};
    }
    static ScreenLayout full() { return of(trimora::FullForm::kLayout); }
    static ScreenLayout plain() { return of(trimora::PlainForm::kLayout); }

    // Row and column from 1 to 3, as in the cell names p11 .. p33.
    QRect cell(int row, int column) const
    {
        const trimora::PixelRect r = trimora::pixelRect(trimora::cellRect(form.grid, row, column));
        return {r.left, r.top, r.width, r.height};
    }
    QRect grid() const { return cell(1, 1).united(cell(3, 3)); }

    // Points where the photograph shows through in both editions: clear of the
    // grid, the full edition's panel and the plain edition's picture box and
    // rectangle.
    std::vector<QPoint> photoPoints() const
    {
        return {{4, 4}, {200, 30}, {430, 20}, {20, 340}, {client.width() - 6, client.height() - 6}};
    }
};
