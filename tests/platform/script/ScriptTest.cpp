/*
 * Checks the Pascal-like script engine from the outside: a script is given as text, run, and
 * judged by what it prints, by the error it raises or by the calls that reach its host. A small
 * wrapper joins the script with a recording host and a print function, and keeps the printed lines
 * in a list. Two tables cover the language and its errors, one test per row; the single tests
 * after them cover host functions, objects and classes, files, the line callback, cancelling and
 * nested runs. Functions, constants and parents have to be added after the wrapper is built and
 * before the script runs.
 */
#include "platform/script/Script.h"

#include "platform/text/Win1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>

namespace {

// Records the dialogues and answers them from a queue.
class RecordingHost final : public script::Host {
public:
    // One entry per call, in call order, starting with the kind of dialogue, so a test can compare
    // the whole conversation at once.
    QStringList said;
    // Taken from the front, one per message dialogue; once the list is empty the answer is 0.
    QList<int> dialogAnswers;
    QStringList inputAnswers; // "<cancel>" cancels
    void showMessage(const QString& text) override { said << QStringLiteral("ShowMessage:") + text; }
    int messageDlg(const QString& text, DialogType type, unsigned buttons) override {
        // Type and buttons are recorded as plain numbers: a warning with OK and Cancel gives
        // "MessageDlg:x:0:12".
        said << QStringLiteral("MessageDlg:%1:%2:%3").arg(text).arg(int(type)).arg(buttons);
        return dialogAnswers.isEmpty() ? 0 : dialogAnswers.takeFirst();
    }
    // The value goes both ways: it comes in as the proposed text and leaves as the answer. On a
    // cancel it is left untouched, so the script's variable keeps what it had.
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override {
        // Recorded before the answer is taken, so the entry shows the proposed text. The three
        // texts are filled in by one call, so a percent sign and digit inside one of them is not
        // taken for a placeholder.
        said << QStringLiteral("Input:%1:%2:%3").arg(caption, prompt, value);
        // An empty queue is not a cancel: it accepts the dialogue with an empty text. Only the
        // special text refuses.
        QString answer = inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
        if (answer == QLatin1String("<cancel>"))
            return false;
        value = answer;
        return true;
    }
};

// The host is declared before the script so that it is destroyed after it, since the script is
// given its address. The print function keeps a pointer to this object, so a run must stay where
// it was built and not be copied or moved.
struct ScriptRun {
    QStringList out;
    RecordingHost host;
    script::Script s;
    // Nothing is run here, and a source may name functions that are not registered yet: tests add
    // those after construction. That is also why a faulty source shows its error in the test's own
    // try block and not while the object is built.
    explicit ScriptRun(const QString& source) {
        s.setHost(&host);
        // The parameter has no type, so numbers, dates, booleans and text all arrive as they are
        // and the value's own conversion to text decides how they print.
        s.registerFunction(QStringLiteral("procedure WriteLn(v)"), [this](const QString&, script::Args& a) {
            out << (a.empty() ? QString() : a[0].toString());
            return script::Value();
        });
        s.setSource(source);
    }
    // Joins the printed lines, so a script that prints 3 and then 5 gives "3|5". When the script
    // throws, the exception passes through and the lines printed so far stay in the list for the
    // test to look at.
    QString run() {
        s.execute();
        return out.join(QLatin1Char('|'));
    }
};

// Test names may hold only letters, digits and underscores, so "no main block end dot" becomes
// "no_main_block_end_dot". Names must also stay unique within a table after this, so two rows may
// not differ only in punctuation.
template <class C> std::string caseName(const ::testing::TestParamInfo<C>& info) {
    std::string n = info.param.name;
    // The cast in this loop matters: isalnum is undefined for negative values, which a plain char
    // can have outside ASCII.
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
}

// The expected text is all the printed lines joined by a bar. A bar printed by the script itself
// looks the same, as in the delimited text row, where "d|e" is one line.
struct OutputCase {
    const char* name;
    const char* source;
    const char* expected;
};

// Some rows fix rules that are easy to break. Integer division cuts towards zero, so -7 div 2 is
// -3, and halves round to the even number, so 2.5 gives 2 and 3.5 gives 4. Text plus text joins,
// '1' and '2' giving 12, but numeric text with a number adds, '5' and 3 giving 8. Equality of
// strings minds case, while a sorted list and its search do not. A finally part also runs after an
// exit, and assigning a static array copies it.
const OutputCase kOutputCases[] = {
    // lexical
    {"case-insensitive words", "VAR x: INTEGER; BeGiN x := 3; writeln(X) END.", "3"},
    {"comments", "begin // one\n { two } (* three *) WriteLn('a{b}') end.", "a{b}"},
    {"string literals", "begin WriteLn('it''s'); WriteLn(Length('a'#13#10'b')); WriteLn(Ord(#$41)); end.", "it's|4|65"},
    {"numbers", "begin WriteLn($FF); WriteLn(1.5e3); WriteLn(2.50); WriteLn(7 / 2) end.", "255|1500|2.5|3.5"},
    {"program and uses", "program Prueba; uses Classes, SysUtils; begin WriteLn('ok') end.", "ok"},
    {"no main block end dot", "begin WriteLn(1) end;", "1"},
    // declarations
    {"const section", "const A = 5; B = 'x' + 'y'; C: Double = 1.5; begin WriteLn(A * 2); WriteLn(B); WriteLn(C) end.",
     "10|xy|1.5"},
    {"var initialiser", "var x: Integer = 4; begin WriteLn(x) end.", "4"},
    {"default values",
     "function F(a: Integer; b: Integer = 10): Integer; begin Result := a + b; end;\n"
     "begin WriteLn(F(1)); WriteLn(F(1, 2)) end.",
     "11|3"},
    {"var and const params",
     "procedure P(var a: Integer; const b: Integer; c: Integer); begin a := a + b; c := 0; end;\n"
     "var x, y: Integer; begin x := 1; y := 5; P(x, 2, y); WriteLn(x); WriteLn(y) end.",
     "3|5"},
    {"var param array element",
     "procedure P(var a: Integer); begin a := 9; end;\n"
     "var v: array[1..3] of Integer; begin P(v[2]); WriteLn(v[2]) end.",
     "9"},
    {"assignment to function name", "function F: Integer; begin F := 7; end; begin WriteLn(F) end.", "7"},
    {"recursion",
     "function Fib(n: Integer): Integer; begin if n < 2 then Result := n else Result := Fib(n-1) + Fib(n-2); end;\n"
     "begin WriteLn(Fib(15)) end.",
     "610"},
    {"nested routines see outer locals",
     "procedure Outer; var t: Integer;\n  procedure Inner; begin t := t + 1; end;\n"
     "begin t := 1; Inner; Inner; WriteLn(t); end;\nbegin Outer end.",
     "3"},
    {"nested function recursion with outer",
     "function Sum(n: Integer): Integer; var acc: Integer;\n"
     "  procedure Add(k: Integer); begin if k > 0 then begin acc := acc + k; Add(k - 1); end; end;\n"
     "begin acc := 0; Add(n); Result := acc; end;\nbegin WriteLn(Sum(4)) end.",
     "10"},
    {"forward declaration",
     "function IsEven(n: Integer): Boolean; forward;\n"
     "function IsOdd(n: Integer): Boolean; begin if n = 0 then Result := False else Result := IsEven(n - 1); end;\n"
     "function IsEven(n: Integer): Boolean; begin if n = 0 then Result := True else Result := IsOdd(n - 1); end;\n"
     "begin WriteLn(IsEven(10)); WriteLn(IsOdd(7)) end.",
     "True|True"},
    {"lenient parameter lists",
     "function Izq(valor:String,vvar:Integer):String; begin Result := Copy(valor, 1, vvar); end;\n"
     "procedure GenCon(vmodulo:string;vmodo:string;); begin WriteLn(vmodulo + vmodo); end;\n"
     "function Sin; begin Result := 'sin'; end;\n"
     "function Untyped(a); begin Result := a; end;\n"
     "begin WriteLn(Izq('abcdef', 3)); GenCon('a', 'b'); WriteLn(Sin); WriteLn(Untyped(4)) end.",
     "abc|ab|sin|4"},
    {"untyped result", "function F(x: Integer); begin Result := x * 2; end; begin WriteLn(F(4)) end.", "8"},
    // statements
    {"if else", "var i: Integer; begin for i := 1 to 3 do if i = 2 then WriteLn('dos') else WriteLn(i) end.",
     "1|dos|3"},
    {"while", "var i: Integer; begin i := 0; while i < 3 do i := i + 1; WriteLn(i) end.", "3"},
    {"repeat", "var i: Integer; begin i := 10; repeat i := i - 3; until i < 0; WriteLn(i) end.", "-2"},
    {"for downto", "var i: Integer; begin for i := 3 downto 1 do WriteLn(i) end.", "3|2|1"},
    {"for with empty range", "var i: Integer; begin for i := 3 to 1 do WriteLn(i); WriteLn('fin') end.", "fin"},
    {"break and continue",
     "var i: Integer; begin for i := 1 to 10 do begin if i = 2 then continue; if i = 4 then break; WriteLn(i); end "
     "end.",
     "1|3"},
    {"exit", "procedure P; begin WriteLn(1); exit; WriteLn(2); end; begin P; WriteLn(3) end.", "1|3"},
    {"exit with value", "function F: Integer; begin Exit(5); Result := 1; end; begin WriteLn(F) end.", "5"},
    {"case ordinal",
     "var i: Integer; begin for i := 1 to 5 do case i of 1: WriteLn('uno'); 2, 3: WriteLn('dos-tres'); 4..9: "
     "WriteLn('mas') end end.",
     "uno|dos-tres|dos-tres|mas|mas"},
    {"case string and else",
     "var s: String; begin s := 'b'; case s of 'a': WriteLn('A'); 'b': WriteLn('B'); end;\n"
     "case 'z' of 'a'..'c': WriteLn('ac') else WriteLn('otro'); WriteLn('x') end end.",
     "B|otro|x"},
    {"try except",
     "begin try WriteLn(1); raise Exception.Create('malo'); WriteLn(2); except WriteLn(ExceptionMessage) end end.",
     "1|malo"},
    {"try except on E", "begin try StrToInt('x') except on E: Exception do WriteLn(E.Message) end end.",
     "'x' no es un valor entero válido"},
    {"try finally",
     "begin try try WriteLn(1); raise Exception.Create('e'); finally WriteLn('fin') end except WriteLn('cog') end end.",
     "1|fin|cog"},
    {"finally after exit", "procedure P; begin try exit; finally WriteLn('f') end; end; begin P end.", "f"},
    {"reraise",
     "begin try try raise Exception.Create('r') except WriteLn('a'); raise; end except WriteLn(ExceptionMessage) end "
     "end.",
     "a|r"},
    {"raise text", "begin try raise 'simple' except WriteLn(ExceptionMessage) end end.", "simple"},
    {"with object",
     "var l: TStringList; begin l := TStringList.Create; with l do begin Add('a'); Add('b'); WriteLn(Count) end; "
     "l.Free end.",
     "2"},
    {"with keeps outer names",
     "var l, x: Variant; begin x := 5; l := TStringList.Create; with l do WriteLn(x + Count) end.", "5"},
    {"with two objects",
     "var a, b: TStringList; begin a := TStringList.Create; b := TStringList.Create; a.Add('x');\n"
     "with a, b do begin Add('y'); Add('z') end; WriteLn(a.Count); WriteLn(b.Count) end.",
     "1|2"},
    // operators
    {"precedence", "begin WriteLn(2 + 3 * 4); WriteLn((2 + 3) * 4); WriteLn(-2 * 3); WriteLn(10 - 4 - 3) end.",
     "14|20|-6|3"},
    {"div mod", "begin WriteLn(17 div 5); WriteLn(17 mod 5); WriteLn(-7 div 2); WriteLn(6 / 4) end.", "3|2|-3|1.5"},
    {"boolean ops",
     "begin WriteLn((1 < 2) and (2 < 3)); WriteLn(not (1 = 1)); WriteLn((1 > 2) or (3 > 2)); WriteLn(True xor True) "
     "end.",
     "True|False|True|False"},
    {"bitwise", "begin WriteLn(12 and 10); WriteLn(12 or 3); WriteLn(1 shl 4); WriteLn(not 0) end.", "8|15|16|-1"},
    {"short circuit",
     "function Boom: Boolean; begin raise Exception.Create('evaluated'); end;\n"
     "begin if (1 = 2) and Boom then WriteLn('x'); if (1 = 1) or Boom then WriteLn('ok') end.",
     "ok"},
    {"short circuit variants",
     "var a, b: Variant; begin a := False; b := 0; if a and (10 div b = 1) then WriteLn('x') else WriteLn('ok') end.",
     "ok"},
    {"in sets",
     "var c: Char; begin c := 'd'; WriteLn(c in ['a'..'f']); WriteLn(5 in [1, 3, 7..9]); WriteLn(8 in [1, 3, 7..9]) "
     "end.",
     "True|False|True"},
    {"string compare", "begin WriteLn('abc' < 'abd'); WriteLn('B' = 'b'); WriteLn('x' <> 'y') end.", "True|False|True"},
    // conversions
    {"text plus text", "var a, b: Variant; begin a := '1'; b := '2'; WriteLn(a + b) end.", "12"},
    {"numeric text with number",
     "var a, b: Variant; begin a := '5'; b := 3; WriteLn(a + b); WriteLn(a * 2); WriteLn('2.5' + 1) end.", "8|10|3.5"},
    {"empty converts",
     "var v: Variant; s: String; i: Integer; begin WriteLn(v + 'x'); WriteLn(v + 2); i := v; WriteLn(i); s := v; "
     "WriteLn('[' + s + ']'); WriteLn(v = False) end.",
     "x|2|0|[]|True"},
    {"typed assignment converts",
     "var i: Integer; s: String; d: Double; b: Boolean; begin i := '42'; s := 7; d := '1.25'; b := 'True';\n"
     "WriteLn(i + 1); WriteLn(s + '!'); WriteLn(d * 2); WriteLn(b) end.",
     "43|7!|2.5|True"},
    {"real prints with point",
     "var d: Double; begin d := 1234.5; WriteLn(d); WriteLn(FloatToStr(0.1 + 0.2)); WriteLn(1/3) end.",
     "1234.5|0.3|0.333333333333333"},
    {"date prints dd/mm/yyyy",
     "var d: TDateTime; begin d := EncodeDate(2024, 3, 5); WriteLn(d); WriteLn(d + 1); WriteLn(DateToStr(d)) end.",
     "05/03/2024|06/03/2024|05/03/2024"},
    {"date from text",
     "var d: TDateTime; begin d := '31/12/2023'; WriteLn(d + 1); WriteLn(StrToDate('01/02/2024') - "
     "StrToDate('01/01/2024')) end.",
     "01/01/2024|31"},
    {"integer to real",
     "var d: Double; begin d := 3; WriteLn(d / 2); WriteLn(Round(2.5)); WriteLn(Round(3.5)); WriteLn(Trunc(-2.7)) end.",
     "1.5|2|4|-2"},
    // strings
    {"string indexing",
     "var s: String; begin s := 'hola'; WriteLn(s[1]); s[1] := 'H'; WriteLn(s); WriteLn(Length(s)) end.", "h|Hola|4"},
    {"char type",
     "var c: Char; s: String; i: Integer; begin s := ''; for i := 1 to 3 do begin c := Chr(64 + i); s := s + c; end; "
     "WriteLn(s) end.",
     "ABC"},
    {"string append",
     "var s: String; i: Integer; begin s := ''; for i := 1 to 5 do s := s + IntToStr(i) + ','; WriteLn(s) end.",
     "1,2,3,4,5,"},
    {"self append", "var s: String; begin s := 'ab'; s := s + s; WriteLn(s) end.", "abab"},
    // arrays
    {"static array",
     "var a: array[1..3] of Integer; i: Integer; begin for i := 1 to 3 do a[i] := i * i; WriteLn(a[3]); "
     "WriteLn(Low(a)); WriteLn(High(a)) end.",
     "9|1|3"},
    {"dynamic array",
     "var a: array of String; begin SetLength(a, 2); a[0] := 'x'; a[1] := 'y'; WriteLn(Length(a)); WriteLn(a[0] + "
     "a[1]); WriteLn(High(a)) end.",
     "2|xy|1"},
    {"two dimensions",
     "var m: array[1..2, 1..2] of Integer; begin m[1, 2] := 5; m[2][1] := 6; WriteLn(m[1][2] + m[2, 1]) end.", "11"},
    {"static array copies",
     "var a, b: array[0..1] of Integer; begin a[0] := 1; b := a; b[0] := 2; WriteLn(a[0]); WriteLn(b[0]) end.", "1|2"},
    // standard routines
    {"int and float text",
     "begin WriteLn(IntToStr(12) + '.'); WriteLn(StrToInt(' 42') + 1); WriteLn(StrToIntDef('x', -1)); "
     "WriteLn(StrToFloat('2.5') * 2); WriteLn(VarToStr(3)) end.",
     "12.|43|-1|5|3"},
    {"format float",
     "begin WriteLn(FormatFloat('#,##0.00', 1234567.891)); WriteLn(FormatFloat('0.00', -0.5)); "
     "WriteLn(FormatFloat('#.##', 0.5));\n"
     "WriteLn(FormatFloat('000', 7)); WriteLn(FormatFloat('$ #,##0', 1500)); WriteLn(FormatFloat('0.00;(0.00)', -3)) "
     "end.",
     "1,234,567.89|-0.50|.5|007|$ 1,500|(3.00)"},
    {"format",
     "begin WriteLn(Format('%d-%s-%.2f', [5, 'a', 3.14159])); WriteLn(Format('[%5d][%-4s]', [42, 'ab'])); "
     "WriteLn(Format('%x %n %%', [255, 1234.5])) end.",
     "5-a-3.14|[   42][ab  ]|FF 1,234.50 %"},
    {"copy pos delete insert",
     "var s: String; begin s := 'abcdef'; WriteLn(Copy(s, 2, 3)); WriteLn(Pos('cd', s)); Delete(s, 2, 2); WriteLn(s); "
     "Insert('XY', s, 2); WriteLn(s); WriteLn(Copy(s, 10, 2) + '.') end.",
     "bcd|3|adef|aXYdef|."},
    {"trim case compare",
     "begin WriteLn('[' + Trim('  a b  ') + ']'); WriteLn('[' + TrimLeft('  a ') + ']'); WriteLn('[' + TrimRight(' a  "
     "') + ']');\n"
     "WriteLn(UpperCase('ñandú')); WriteLn(LowerCase('ABC')); WriteLn(CompareText('abc', 'ABC')); "
     "WriteLn(CompareText('a', 'b') < 0) end.",
     "[a b]|[a ]|[ a]|ÑANDÚ|abc|0|True"},
    {"chr ord stringofchar quotedstr",
     "begin WriteLn(Chr(65)); WriteLn(Ord('a')); WriteLn(StringOfChar('*', 3)); WriteLn(QuotedStr('o''k')); "
     "WriteLn(Ord(Chr(241))); WriteLn(Chr(128)) end.",
     "A|97|***|'o''k'|241|€"},
    {"math",
     "begin WriteLn(Int(3.7)); WriteLn(Frac(2.25)); WriteLn(Abs(-4)); WriteLn(Abs(-2.5)); WriteLn(Sqrt(16)); "
     "WriteLn(Power(2, 10));\n"
     "WriteLn(Odd(3)); WriteLn(Max(3, 8)); WriteLn(Min(2.5, 1)) end.",
     "3|0.25|4|2.5|4|1024|True|8|1"},
    {"inc dec", "var i: Integer; begin i := 5; Inc(i); Inc(i, 10); Dec(i, 2); Dec(i); WriteLn(i) end.", "13"},
    {"dates",
     "var d: TDateTime; y, m, dd: Word; h, n, s, ms: Word; begin d := EncodeDate(2024, 1, 31); DecodeDate(IncMonth(d), "
     "y, m, dd);\n"
     "WriteLn(IntToStr(y) + '-' + IntToStr(m) + '-' + IntToStr(dd)); WriteLn(DayOfWeek(d)); d := d + EncodeTime(14, 7, "
     "9, 0);\n"
     "DecodeTime(d, h, n, s, ms); WriteLn(h * 100 + n); WriteLn(DateTimeToStr(d)); "
     "WriteLn(FormatDateTime('yyyymmdd-hhnn', d));\n"
     "WriteLn(FormatDateTime('dd/mm/yy', d)); WriteLn(FormatDateTime('d \"de\" mmmm \"de\" yyyy', d)) end.",
     "2024-2-29|4|1407|31/01/2024 14:07:09|20240131-1407|31/01/24|31 de Enero de 2024"},
    {"now date time",
     "begin WriteLn(Trunc(Now) = Trunc(Date)); WriteLn(Time < 1); WriteLn(Date > EncodeDate(2020, 1, 1)) end.",
     "True|True|True"},
    // TStringList
    {"string list",
     "var l: TStringList; begin l := TStringList.Create; try l.Add('b'); l.Add('a'); l.Add('C'); l.Sort; "
     "WriteLn(l.Strings[0] + l[1] + l[2]);\n"
     "WriteLn(l.IndexOf('c')); WriteLn(l.IndexOf('z')); l[0] := 'x'; WriteLn(l.Text); WriteLn(l.Count) finally l.Free "
     "end end.",
     "abC|2|-1|x\r\nb\r\nC\r\n|3"},
    {"delimited text",
     "var l: TStringList; begin l := TStringList.Create; l.Delimiter := ';'; l.DelimitedText := 'a;\"b c\";d e;'; "
     "WriteLn(l.Count);\n"
     "WriteLn(l[1]); WriteLn(l[2] + '|' + l[3]); WriteLn(l.DelimitedText); l.Text := 'x'#13#10'y'; WriteLn(l.Count) "
     "end.",
     "5|b c|d|e|a;\"b c\";d;e;|2"},
    // dialogs through the host
    {"dialogs",
     "begin ShowMessage('hola'); if MessageDlg('¿Seguir?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then "
     "WriteLn('si') end.",
     "si"},
    {"variant result of host function", "begin WriteLn(InputBox('T', 'P', 'def')) end.", "uno"},
};

// Needs no state of its own; the class only ties the table's row type to the tests.
class ScriptOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ScriptOutput, PrintsExpected) {
    const OutputCase& c = GetParam();
    // The sources hold letters such as ñ and €, so they are decoded as UTF-8 explicitly.
    ScriptRun r(QString::fromUtf8(c.source));
    // Every row gets the same answers, though few rows open a dialogue. The 6 is what the script
    // compares with mrYes, and "uno" is what InputBox returns instead of its default "def".
    r.host.dialogAnswers = {6};
    r.host.inputAnswers = {QStringLiteral("uno")};
    // Caught here so that a failing row reports where in its script the error lies, which the bare
    // exception text would not show.
    try {
        EXPECT_EQ(r.run(), QString::fromUtf8(c.expected));
    } catch (const script::CompileError& e) {
        FAIL() << "compile error " << e.line() << ":" << e.column() << " " << e.what();
    } catch (const script::RuntimeError& e) {
        FAIL() << "run-time error line " << e.line() << ": " << e.what();
    }
}

// Makes one test per row, so a failure names its row and the others still run.
INSTANTIATE_TEST_SUITE_P(Language, ScriptOutput, ::testing::ValuesIn(kOutputCases), caseName<OutputCase>);

// One row per faulty script, with the exact message and the place where it must be reported.
struct ErrorCase {
    const char* name;
    const char* source;
    bool compile; // compile error (line and column) or run-time error (line)
    const char* message;
    int line;
    // Compared only for compile errors; the run-time rows leave it at 0.
    int column;
};

const ErrorCase kErrorCases[] = {
    {"undeclared", "begin\n  x := 1;\nend.", true, "Identificador no declarado: 'x'", 2, 3},
    {"missing semicolon", "var i: Integer;\nbegin\n  i := 1\n  i := 2;\nend.", true, "Se esperaba ';'", 4, 3},
    {"unterminated string", "begin\n  WriteLn('abc);\nend.", true, "Texto sin terminar", 2, 11},
    {"unterminated comment", "begin { sin fin\nend.", true, "Comentario sin terminar", 1, 7},
    {"wrong argument count", "begin\n  WriteLn(IntToStr(1, 2));\nend.", true,
     "Número de parámetros incorrecto en la llamada a 'IntToStr'", 2, 11},
    {"var argument not a variable", "procedure P(var a: Integer); begin end;\nbegin P(3) end.", true,
     "Se esperaba una variable", 2, 7},
    {"forward without body", "procedure P; forward;\nbegin P end.", true, "Falta el cuerpo de 'P'", 1, 11},
    {"duplicate", "var a: Integer;\n    a: String;\nbegin end.", true, "Identificador repetido: 'a'", 2, 5},
    {"bad conversion", "var i: Integer;\nbegin\n  i := 'abc';\nend.", false,
     "No se puede convertir el valor 'abc' de tipo String a Integer", 3, 0},
    {"division by zero", "var i, j: Integer;\nbegin\n  j := 0;\n  i := 5 div j;\nend.", false, "División por cero", 4,
     0},
    {"index out of range", "var s: String;\nbegin s := 'ab';\n  WriteLn(s[3]);\nend.", false,
     "Índice fuera de rango: 3", 3, 0},
    {"raise carries line", "procedure P;\nbegin\n  raise Exception.Create('propio');\nend;\nbegin\n  P;\nend.", false,
     "propio", 3, 0},
    {"error inside routine",
     "function F(x: Integer): Integer;\nbegin\n  Result := StrToInt('q');\nend;\nbegin\n  WriteLn(F(1));\nend.", false,
     "'q' no es un valor entero válido", 3, 0},
    {"nil object", "var l: TStringList;\nbegin\n  l.Add('x');\nend.", false, "Objeto no asignado (nil)", 3, 0},
    {"runaway recursion", "procedure P;\nbegin\n  P;\nend;\nbegin P end.", false,
     "Desbordamiento de pila: demasiadas llamadas anidadas", 3, 0},
    {"unknown member", "var l: TStringList;\nbegin l := TStringList.Create;\n  l.Nada;\nend.", false,
     "El objeto TStringList no tiene el miembro 'NADA'", 3, 0},
};

class ScriptErrors : public ::testing::TestWithParam<ErrorCase> {};

// Splits on the kind of error, because a compile error must appear without running anything, while
// a run-time error needs the whole run.
TEST_P(ScriptErrors, ReportsPosition) {
    const ErrorCase& c = GetParam();
    ScriptRun r(QString::fromUtf8(c.source));
    if (c.compile) {
        try {
            r.s.compile();
            // Reached only when no error came. It records the failure and returns from the test,
            // so the handler below it cannot swallow it as an exception would be.
            FAIL() << "compiled";
        } catch (const script::CompileError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
        }
        // Keeps a compile row from going on to run its script.
        return;
    }
    try {
        r.run();
        // A script that runs to its end is a failure here too, since each row must raise its
        // error.
        FAIL() << "ran";
    } catch (const script::RuntimeError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(e.line(), c.line);
    }
}

INSTANTIATE_TEST_SUITE_P(Language, ScriptErrors, ::testing::ValuesIn(kErrorCases), caseName<ErrorCase>);

// Follows four dialogue functions from the script to the host and back, looking both at what the
// script gets and at what the host was told.
TEST(ScriptHost, DialogsGoThroughTheHost) {
    ScriptRun r(QStringLiteral(
        "var s: String; begin ShowMessage('hola'); WriteLn(MessageDlg('x', mtWarning, mbOKCancel, 0));\n"
        "s := 'a'; WriteLn(InputQuery('C', 'P', s)); WriteLn(s); WriteLn(InputQuery('C', 'P', s)); WriteLn(s);\n"
        "WriteLn(InputBox('C', 'P', 'def')) end."));
    r.host.dialogAnswers = {2};
    // One answer each for the two InputQuery calls and the InputBox, in that order: accept with
    // "b", then cancel twice.
    r.host.inputAnswers = {QStringLiteral("b"), QStringLiteral("<cancel>"), QStringLiteral("<cancel>")};
    // The accepted query returns True and sets s to b; the cancelled one returns False and leaves
    // s at b. A cancelled InputBox has no way to say so and returns its default, def.
    EXPECT_EQ(r.run(), QStringLiteral("2|True|b|False|b|def"));
    // InputBox arrives as an ordinary input request with its default as the proposed text, so a
    // host needs no separate handling for it. The second request shows b, the value the first one
    // wrote into the variable.
    EXPECT_EQ(r.host.said, (QStringList{QStringLiteral("ShowMessage:hola"), QStringLiteral("MessageDlg:x:0:12"),
                                        QStringLiteral("Input:C:P:a"), QStringLiteral("Input:C:P:b"),
                                        QStringLiteral("Input:C:P:def")}));
}

TEST(ScriptHost, RegisteredFunctionsTakeArgumentsByPositionAndWriteBackVarParameters) {
    ScriptRun r(QStringLiteral(
        "var t: String; begin t := 'a'; Dup(t, 3); WriteLn(t); WriteLn(zarn_ge_izq('abcdef', '2')) end."));
    // The declaration works with or without a closing semicolon, and the function gets its name in
    // capitals although it was registered in mixed case.
    r.s.registerFunction(QStringLiteral("procedure Dup(var s: String; n: Integer);"),
                         [](const QString& name, script::Args& a) {
                             EXPECT_EQ(name, QStringLiteral("DUP"));
                             // Writing to the argument is what changes the script's variable,
                             // because the parameter is declared var: 'a' repeated 3 times makes t
                             // "aaa".
                             a[0] = script::Value(a[0].toString().repeated(int(a[1].toInt())));
                             return script::Value();
                         });
    QStringList calls;
    // Uneven spacing in a declaration is accepted: two spaces after the first word and none around
    // the colons.
    r.s.registerFunction(QStringLiteral("function  Zarn_GE_Izq(valor:String,vvar:Integer):String"),
                         [&](const QString& name, script::Args& a) {
                             calls << name;
                             // The script passes the text '2', yet the function receives an
                             // integer, since arguments are converted to the declared type before
                             // the call.
                             EXPECT_EQ(a[1].k, script::Value::Kind::Int);
                             return script::Value(a[0].toString().left(int(a[1].toInt())));
                         });
    EXPECT_EQ(r.run(), QStringLiteral("aaa|ab"));
    // The script calls it in small letters and the declaration mixes them; the host sees capitals
    // in both cases.
    EXPECT_EQ(calls, QStringList{QStringLiteral("ZARN_GE_IZQ")});
}

// A host object with properties and methods, registered as a global.
class Counter final : public script::Object {
public:
    // Public so that a test can read it from C++ once the script has ended.
    qint64 value = 0;
    QString className() const override { return QStringLiteral("TCounter"); }
    // Names are compared in capitals, the form in which the engine hands them over, so a new
    // member must be written that way here as well. The list has to agree with the handlers below:
    // a name missing from it may not be recognised as belonging to the object inside a with block.
    bool hasMember(const QString& n) const override {
        return n == QLatin1String("VALUE") || n == QLatin1String("BUMP");
    }
    // Returning false means that there is no such property. An index is refused too, because this
    // value is not an array.
    bool getProperty(const QString& n, const script::Args& index, script::Value& out) override {
        if (n != QLatin1String("VALUE") || !index.empty())
            return false;
        out = script::Value(value);
        return true;
    }
    // Converts whatever the script assigns to an integer before keeping it.
    bool setProperty(const QString& n, const script::Args&, const script::Value& v) override {
        if (n != QLatin1String("VALUE"))
            return false;
        value = v.toInt();
        return true;
    }
    // Returns the new value as its result, which a script may ignore by calling it as a statement.
    bool callMethod(const QString& n, script::Args& a, script::Value& result) override {
        if (n != QLatin1String("BUMP"))
            return false;
        // Without an argument it adds 1, otherwise the first argument.
        value += a.empty() ? 1 : a[0].toInt();
        result = script::Value(value);
        return true;
    }
};

// The value goes 5, then 6, then 16, which is printed; inside the with block it doubles to 32 and
// a last step makes 33. The final line reads it in small letters to show that object names ignore
// case as well.
TEST(ScriptHost, ObjectsAreGlobalsWithPropertiesAndMethods) {
    auto counter = std::make_shared<Counter>();
    // Objects are registered on a unit, not on the script. The script finds them by having that
    // unit as its parent, which must be set before it runs.
    auto unit = std::make_shared<script::Unit>();
    unit->registerObject(QStringLiteral("Contador"), counter);
    ScriptRun r(QStringLiteral("begin Contador.Value := 5; Contador.Bump; WriteLn(Contador.Bump(10));\n"
                               "with Contador do begin Value := Value * 2; Bump; end; WriteLn(contador.value) end."));
    r.s.setParent(unit);
    EXPECT_EQ(r.run(), QStringLiteral("16|33"));
    EXPECT_EQ(counter->value, 33);
}

TEST(ScriptHost, HostClassesAreCreatedByScripts) {
    ScriptRun r(QStringLiteral("var c: TCounter; begin c := TCounter.Create; c.Bump(4); WriteLn(c.Value) end."));
    // The factory runs when the script calls Create and returns a new object, so a variable has
    // nothing to call before that. The script's type name must be the one registered here.
    r.s.registerClass(QStringLiteral("TCounter"), [](script::Args&) { return std::make_shared<Counter>(); });
    EXPECT_EQ(r.run(), QStringLiteral("4"));
}

// An abort is not an error a script may handle: it skips the except part as well as the statement
// after it, so neither text is printed.
TEST(ScriptHost, AbortFromAHostFunctionPassesThroughExcept) {
    ScriptRun r(QStringLiteral("begin try Parar; except WriteLn('capturado') end; WriteLn('despues') end."));
    // The return type is written out because a body that only throws would otherwise be deduced as
    // void, which does not fit a host function.
    r.s.registerFunction(QStringLiteral("procedure Parar"),
                         [](const QString&, script::Args&) -> script::Value { throw script::Abort(); });
    EXPECT_THROW(r.run(), script::Abort);
    EXPECT_TRUE(r.out.isEmpty());
}

// An exception thrown by host code leaves the script as the same C++ type and is not turned into a
// script run-time error, so the caller can still tell the two apart.
TEST(ScriptHost, HostErrorsReachTheCallerWithTheirOwnType) {
    ScriptRun r(QStringLiteral("begin Falla end."));
    r.s.registerFunction(QStringLiteral("procedure Falla"), [](const QString&, script::Args&) -> script::Value {
        throw std::invalid_argument("fallo del host");
    });
    EXPECT_THROW(r.run(), std::invalid_argument);
}

TEST(ScriptFiles, StringListFilesAreWin1252) {
    // Removed with its contents when the test ends, so the saved list leaves nothing behind.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.txt"));
    ScriptRun r(QStringLiteral(
        "var l: TStringList; begin l := TStringList.Create; l.Add('año'); l.Add('€'); l.SaveToFile(Ruta);\n"
        "l.Clear; l.LoadFromFile(Ruta); WriteLn(l.Count); WriteLn(l[0] + l[1]) end."));
    // Passes the path in as a constant, which spares quoting it inside the script; it has to be
    // known before the source is compiled.
    r.s.registerConstant(QStringLiteral("Ruta"), script::Value(path));
    // Two items come back although the file ends with a line break, so that last break does not
    // count as a third, empty item.
    EXPECT_EQ(r.run(), QStringLiteral("2|año€"));
    QFile f(path);
    // Opened without text mode, so the line ends are seen as they are on disk.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // In Windows-1252 ñ is the byte F1 and € is 80, where UTF-8 would need two and three bytes.
    // Each item, the last included, is followed by CR LF.
    EXPECT_EQ(f.readAll(), QByteArray("a\xF1o\r\n\x80\r\n"));
}

// A file error inside a list method has to become a script error with the line of the call, here
// the third, so that the user can be pointed to it.
TEST(ScriptFiles, LoadingAMissingFileIsARuntimeError) {
    ScriptRun r(QStringLiteral(
        "var l: TStringList;\nbegin l := TStringList.Create;\n  l.LoadFromFile('/no/existe.txt');\nend."));
    try {
        r.run();
        FAIL();
    } catch (const script::RuntimeError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No se puede abrir el archivo \"/no/existe.txt\""));
        EXPECT_EQ(e.line(), 3);
    }
}

TEST(ScriptDebug, LineCallbackSeesEveryExecutedLineAndEvaluatesInTheFrame) {
    ScriptRun r(QStringLiteral("var g: Integer;\n"
                               "procedure P(k: Integer);\n"
                               "var t: Integer;\n"
                               "begin\n"
                               "  t := k * 10;\n"
                               "  g := g + t;\n"
                               "end;\n"
                               "begin\n"
                               "  g := 1;\n"
                               "  P(2);\n"
                               "  WriteLn(g);\n"
                               "end."));
    QList<int> lines;
    QStringList seen;
    r.s.setLineCallback([&](const script::PausedFrame& f) {
        lines << f.line();
        // Evaluates a parameter with a local variable and then a global one, to show that both are
        // visible from inside the routine.
        if (f.line() == 6)
            seen << f.evaluate(QStringLiteral("t + k")).toString() << f.evaluate(QStringLiteral("g")).toString();
        return script::LineAction::Continue;
    });
    EXPECT_EQ(r.run(), QStringLiteral("21"));
    EXPECT_EQ(lines, (QList<int>{9, 10, 5, 6, 11}));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("22"), QStringLiteral("1")}));
}

TEST(ScriptDebug, StoppingFromTheCallbackAbortsSilently) {
    ScriptRun r(QStringLiteral("begin\n WriteLn(1);\n WriteLn(2);\nend."));
    r.s.setLineCallback([](const script::PausedFrame& f) {
        return f.line() == 3 ? script::LineAction::Stop : script::LineAction::Continue;
    });
    EXPECT_THROW(r.run(), script::Abort);
    EXPECT_EQ(r.out, QStringList{QStringLiteral("1")});
}

// The loop has no way out of its own, so the test ends only if cancelling works while the script
// is busy.
TEST(ScriptDebug, ARunawayScriptIsCancelledFromAnotherThread) {
    ScriptRun r(QStringLiteral("var i: Integer; begin i := 0; while True do i := i + 1; end."));
    std::thread stopper([&] {
        // Gives the script time to get going, so that the cancel hits a running loop rather than
        // one that has not started.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        r.s.cancel();
    });
    // A non-fatal check, so the test goes on to the join even when it fails; destroying a thread
    // that was not joined would end the whole program. The join also has to come before the script
    // is destroyed, since the thread refers to it.
    EXPECT_THROW(r.run(), script::Abort);
    stopper.join();
}

// Both scripts have a variable x, and the inner one sets its own to 99 in the middle of the outer
// run. The outer must still print 1, so the two runs cannot share variables or the place where
// they stand.
TEST(ScriptReentrancy, AScriptRunsAnotherToItsEndInsideAFunction) {
    ScriptRun outer(QStringLiteral("var x: Integer; begin x := 1; Interno; WriteLn(x) end."));
    outer.s.registerFunction(QStringLiteral("procedure Interno"), [&](const QString&, script::Args&) {
        ScriptRun inner(QStringLiteral("var x: Integer; begin x := 99; WriteLn(x) end."));
        // The inner run finishes and its output is added before the outer goes on, which gives 99
        // ahead of 1.
        outer.out << inner.run();
        return script::Value();
    });
    EXPECT_EQ(outer.run(), QStringLiteral("99|1"));
}

// Evaluates an expression without running the script first and without a host; the constant 40 is
// known from the source alone, so Base + 2 gives 42.
TEST(ScriptDebug, EvaluateAfterCompileSeesConstants) {
    script::Script s;
    s.setSource(QStringLiteral("const Base = 40; begin end."));
    EXPECT_EQ(s.evaluate(QStringLiteral("Base + 2")).toInt(), 42);
}

} // namespace
