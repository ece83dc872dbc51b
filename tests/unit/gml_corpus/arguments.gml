// draw_text_outline(x, y, text, colour, outline colour)
var xx, yy, str;
xx = argument0; yy = argument1; str = argument2;
draw_set_color(argument4);
draw_text(xx-1,yy,str); draw_text(xx+1,yy,str);
draw_text(xx,yy-1,str); draw_text(xx,yy+1,str);
draw_set_color(argument3);
draw_text(xx,yy,str);
if (argument_count_fake > 5) exit;
total = argument0+argument1+argument2+argument3+argument4+argument5+argument6+argument7+
  argument8+argument9+argument10+argument11+argument12+argument13+argument14+argument15;
first = argument[0]; last = argument[15];
script_execute(scr_helper, argument0, argument1, argument2, argument3, argument4, argument5, argument6, argument7, argument8, argument9, argument10, argument11, argument12, argument13, argument14);
