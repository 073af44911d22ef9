#pragma once
// What the view lays out of a page, whatever the page holds. The text layout nests a frame per
// table and recurses through them (a few thousand nested tables overflow the stack, and each
// level doubles the time), and it matches every element against all of its ancestors (ten
// thousand nested <span>s take minutes); a word it must break anywhere costs time in the square
// of its length. So before a page reaches the layout:
//
// - an element nested deeper than kMaxNesting elements, or a table inside kMaxTableNesting
//   tables, loses its tags (and so does everything inside it): its text stays, flattened into
//   the element around it;
//       "<div>" x 5000 + "x" + "</div>" x 5000  ->  the first kMaxNesting <div>s, then "x"
// - a run of more than kBreakEvery characters without a blank gets an invisible break
//   opportunity (U+200B) after every kBreakEvery of them (never inside a tag, an entity, a style
//   sheet, a script or the title; but a style sheet whose tags were left out is running text).
//
// Every step costs time independent of how many elements are open, so that the whole takes
// time linear in the page's size, and what it gives passes through it again unchanged.
//
// The nesting follows the HTML reader's own rules where they bear on depth: <img>, <br>, <hr>,
// <meta> and any tag written with "/" hold nothing; a <p> or <li> closes an open one right
// above it; <td> and <tr> close what lies between them and their row or table, and open the
// row and table a stray cell implies (written out, so that the reader does not add its own);
// a close tag closes up to the nearest open element of its name and is ignored without one.

#include <QString>

namespace platform {

constexpr int kMaxNesting = 100;
constexpr int kMaxTableNesting = 8;
constexpr int kBreakEvery = 256;

QString LimitPageStructure(const QString& html);

/// The same for the first part of a page too large to show whole, with `after` (a notice) shown
/// after it whatever the part leaves open: the part ends at its end when that stands in running
/// text, else at its last line end in running text (not in a tag, a comment, a style sheet, a
/// script or the title), else where what it leaves open began; every element still open there
/// is closed, then `after` follows.
QString LimitPagePart(const QString& part, const QString& after);

} // namespace platform
