#define scr_ok
x = 1
#define scr_else
if x y = 1
z = 2
else y = 3
#define scr_string
name = "never closed;
#define scr_plus
+hp = 3
