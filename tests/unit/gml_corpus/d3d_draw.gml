// 3D set up
d3d_start();
d3d_set_hidden(true);
d3d_set_lighting(false);
d3d_set_culling(false);
d3d_set_projection(x, y, 10, x + cos(degtorad(direction)), y - sin(degtorad(direction)), 10, 0, 0, 1);
d3d_draw_floor(0, 0, 0, room_width, room_height, 0, background_get_texture(bg_floor), room_width / 32, room_height / 32);
d3d_draw_block(x - 8, y - 8, 0, x + 8, y + 8, 16, sprite_get_texture(spr_box, 0), 1, 1);
d3d_transform_set_identity();
d3d_transform_add_rotation_z(image_angle);
d3d_transform_add_translation(x, y, z);
d3d_model_draw(global.model, 0, 0, 0, -1);
d3d_transform_set_identity();
d3d_set_projection_ortho(0, 0, view_wview, view_hview, 0);
draw_sprite_general(spr_sheet, 0, 16, 16, 32, 32, x, y, 1, 1, 0, c_white, c_white, c_white, c_white, 1);
