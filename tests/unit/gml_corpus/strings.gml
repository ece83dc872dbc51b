// string handling
var str, i, ch, out, count;
str = argument0;
out = "";
count = 0;
for (i = 1; i <= string_length(str); i += 1)
{
    ch = string_char_at(str, i);
    if (ch == " ") { count += 1; continue; }
    if (ord(ch) >= ord("a") && ord(ch) <= ord("z"))
        ch = chr(ord(ch) - 32);
    out += ch;
}
msg = 'He said "hello" to me';
msg2 = "It's a trap!";
msg3 = "Line one
line two
line three";
msg4 = 'multi
line with "quotes"';
name = string_upper(string_copy(str, 1, 1)) + string_lower(string_delete(str, 1, 1));
text = "Score: " + string(score) + "#Lives: " + string(lives);
path = "C:\Games\save.dat";
if string_pos("#", text) > 0 then text = string_replace_all(text, "#", chr(13));
num = real(string_digits("abc123"));
return out;
