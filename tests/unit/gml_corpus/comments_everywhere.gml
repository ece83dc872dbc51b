/* Header comment
 * author: someone
 */
x = 5; // the x position
y = /* inline */ 10;
z = x + /* a
  multi-line comment in an expression */ y;
if (x > 3) // comment after condition
{   // comment after brace
    a = 1 // no semicolon, comment
} // closing
else /* else comment */ b = 2;
draw_text(x, /* x */ y /* y */, "text" /* the text */);
// commented out: show_message("debug");
/* block comment with // inside */ c = 3;
// line comment with /* inside
d = 4;
e = "// not a comment";
f = '/* not a comment either';
/**/ g = 1 /***/;
