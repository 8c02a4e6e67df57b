/*
 * Parses in two passes: tokenize() cuts the text into command letters and numbers, then Parser
 * walks the tokens and appends to a QPainterPath, one step() for each command or repeated group of
 * numbers. Between steps it carries the current point, the subpath's start and the last curve
 * control, because relative, close and smooth commands depend on what came before.
 */
#include "core/brand/svg_path_parser.h"

#include <QRegularExpression>

#include <optional>
#include <stdexcept>
#include <vector>

namespace kelu {

namespace {

struct Token {
    QChar command; // null for a number
    double number = 0;
};

std::vector<Token> tokenize(const QString &data) {
    // Numbers need no separator between them: "10-5" gives 10 and -5, and "1.5.5" gives 1.5 and
    // .5.
    static const QRegularExpression pattern(
        QStringLiteral(R"([MmLlHhVvCcSsQqTtZz]|[-+]?(?:\d*\.\d+|\d+\.?)(?:[eE][-+]?\d+)?)"));
    std::vector<Token> tokens;
    auto it = pattern.globalMatch(data);
    while (it.hasNext()) {
        const QString text = it.next().captured(0);
        if (text.size() == 1 && text.at(0).isLetter()) {
            tokens.push_back({text.at(0)});
        } else {
            bool ok = false;
            const double value = text.toDouble(&ok);
            if (!ok) throw std::invalid_argument("path data: unreadable number " + text.toStdString());
            tokens.push_back({QChar(), value});
        }
    }
    return tokens;
}

// Good for one run only: the position moves forward and the path accumulates, and neither is
// reset.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : _tokens(std::move(tokens)) {}

    QPainterPath run() {
        QChar command;
        while (_pos < _tokens.size()) {
            const Token &token = _tokens[_pos];
            if (!token.command.isNull()) {
                command = token.command;
                ++_pos;
            } else if (command == u'M') {
                // Further pairs after a move are lines: "M0 0 10 10" moves to (0,0), then draws to
                // (10,10). A relative move continues as relative lines.
                command = u'L';
            } else if (command == u'm') {
                command = u'l';
            } else if (command.isNull() || command == u'Z' || command == u'z') {
                break;
            }
            // A letter stays in force while numbers follow, so "L1 1 2 2" draws two lines. Each
            // pass consumes at least one token, which guarantees that the loop ends.
            step(command);
        }
        return _path;
    }

private:
    double number() {
        if (_pos >= _tokens.size())
            throw std::invalid_argument("path data: a command lacks its numbers");
        const Token &token = _tokens[_pos];
        if (!token.command.isNull())
            throw std::invalid_argument("path data: a command letter where a number belongs");
        ++_pos;
        return token.number;
    }

    QPointF point(bool relative, const QPointF &origin) {
        // Two statements fix the reading order; as arguments of one call, x and y could be read in
        // either order.
        const double x = number();
        const double y = number();
        return relative ? origin + QPointF(x, y) : QPointF(x, y);
    }

    void step(QChar command) {
        const bool relative = command.isLower();
        // Kept because _current changes below: relative controls and end points of a curve are all
        // measured from where the command began.
        const QPointF start = _current;
        // Both stay empty unless this command is a curve of the matching kind. They replace the
        // remembered controls at the end, so a line or move in between stops a later smooth curve
        // from reflecting an old control.
        std::optional<QPointF> cubicControl;
        std::optional<QPointF> quadControl;
        switch (command.toUpper().unicode()) {
        case 'M':
            _current = point(relative, start);
            _subpathStart = _current;
            _path.moveTo(_current);
            break;
        case 'L':
            _current = point(relative, start);
            _path.lineTo(_current);
            break;
        case 'H': {
            const double x = number();
            _current = QPointF(relative ? start.x() + x : x, start.y());
            _path.lineTo(_current);
            break;
        }
        case 'V': {
            const double y = number();
            _current = QPointF(start.x(), relative ? start.y() + y : y);
            _path.lineTo(_current);
            break;
        }
        case 'C': {
            const QPointF c1 = point(relative, start);
            const QPointF c2 = point(relative, start);
            _current = point(relative, start);
            _path.cubicTo(c1, c2, _current);
            cubicControl = c2;
            break;
        }
        case 'S': {
            // Mirrors the previous control about the start: start (10,10) and control (8,6) give
            // (12,14). Without a cubic just before, the control is the start itself.
            const QPointF c1 = _lastCubicControl ? 2 * start - *_lastCubicControl : start;
            const QPointF c2 = point(relative, start);
            _current = point(relative, start);
            _path.cubicTo(c1, c2, _current);
            cubicControl = c2;
            break;
        }
        case 'Q': {
            const QPointF c = point(relative, start);
            _current = point(relative, start);
            _path.quadTo(c, _current);
            quadControl = c;
            break;
        }
        case 'T': {
            const QPointF c = _lastQuadControl ? 2 * start - *_lastQuadControl : start;
            _current = point(relative, start);
            _path.quadTo(c, _current);
            // The derived control is remembered too, so a chain of T commands keeps reflecting
            // from one to the next.
            quadControl = c;
            break;
        }
        case 'Z':
            _path.closeSubpath();
            // A relative command after a close is measured from the subpath's start, not from the
            // last point drawn.
            _current = _subpathStart;
            break;
        default:
            throw std::invalid_argument("path data: unknown command");
        }
        _lastCubicControl = cubicControl;
        _lastQuadControl = quadControl;
    }

    std::vector<Token> _tokens;
    size_t _pos = 0;
    QPainterPath _path;
    QPointF _current;
    QPointF _subpathStart;
    std::optional<QPointF> _lastCubicControl;
    std::optional<QPointF> _lastQuadControl;
};

} // namespace

QPainterPath parseSvgPath(const QString &data) { return Parser(tokenize(data)).run(); }

}  // namespace kelu
