// lighting with a surface
if (!surface_exists(global.light_surf))
    global.light_surf = surface_create(view_wview[0], view_hview[0]);

surface_set_target(global.light_surf);
draw_clear_alpha(c_black, 0.8);
draw_set_blend_mode(bm_subtract);
with (obj_light)
{
    draw_circle_color(x - view_xview[0], y - view_yview[0], radius, c_white, c_black, false);
}
draw_set_blend_mode(bm_normal);
surface_reset_target();
draw_surface(global.light_surf, view_xview[0], view_yview[0]);
if keyboard_check_pressed(vk_f9) { surface_save(application_surface_fake, "shot.png") }
