/*
 * Declares the widget functions pages use to build form and table markup. Each returns its
 * fragment as a string for the caller to append, and none keeps state between calls; a form or
 * table opened by a start function still needs its end function after its contents.
 */
#pragma once
// The HTML widget library (libUI). Every function returns one fragment.
// Names, values, labels, ids and option texts are escaped here; attribute
// arguments, table headings and table cells are markup and pass unchanged.
#include <list>
#include <map>
#include <string>

std::string ui_textbox(std::string name, std::string value, std::string size, std::string flag, std::string maxLength,
                       std::string attributes);

std::string ui_select(std::string name, std::string value, const std::map<std::string, std::string>& options,
                      std::string a, std::string b, std::string c, std::string d, std::string attributes);
// The trailing bool is ignored; this form gives the same markup as the one above.
std::string ui_select(std::string name, std::string value, const std::map<std::string, std::string>& options,
                      std::string a, std::string b, std::string c, std::string d, std::string attributes, bool flag);
std::string ui_select(std::string name, int value, const std::map<int, std::string>& options, std::string a,
                      std::string b, std::string c, std::string d, std::string attributes);
std::string ui_select(std::string name, int value, const std::map<int, int>& options, std::string a, std::string b,
                      std::string c, std::string d, std::string attributes);

std::string ui_checkbox(std::string name, std::string value, std::string label, bool ticked, std::string attributes,
                        bool flag);
std::string ui_button(std::string label, std::string name, bool flag, std::string attributes);
std::string ui_hidden(std::string name, std::string value);

// Headings pair with columnAttributes in order; headings past the end of columnAttributes get no
// extra attributes.
std::string ui_columns_start(const std::list<std::string>& headings, bool flag, std::string tableId,
                             const std::list<std::string>& columnAttributes, std::string text, std::string width);
std::string ui_table_row(int row, const std::list<std::string>& cells);
std::string ui_columns_end();

std::string ui_form_start(std::string action, std::string method);
std::string ui_form_end();
