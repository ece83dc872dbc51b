/* Draw event
   of the HUD object */
draw_set_font(fnt_main);
draw_set_color(c_white);
draw_set_alpha(1);
draw_set_halign(fa_center);
draw_text(view_xview[0] + view_wview[0]/2, view_yview[0] + 8, "Level " + string(global.level));
draw_set_halign(fa_left);
draw_rectangle(10, 10, 10 + 100 * (hp / maxhp), 20, false);
draw_set_color(make_color_rgb(255, 128, 0));
draw_rectangle_color(0,0,32,32,c_red,c_red,$FF8000,$ff8000,0);
draw_circle(x, y, 16 + sin(current_time / 100) * 4, true);
draw_line_width(x, y, x + lengthdir_x(32, direction), y + lengthdir_y(32, direction), 2);
draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, c_white, image_alpha);
draw_set_blend_mode(bm_add);
draw_sprite_ext(spr_glow,0,x,y,1.5,1.5,0,c_yellow,.5);
draw_set_blend_mode(bm_normal);
draw_healthbar(x-16,y-24,x+16,y-20,hp,c_black,c_red,c_lime,0,true,true);
draw_set_alpha(1.);
