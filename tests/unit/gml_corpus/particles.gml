// Create event: particle system
ps = part_system_create();
part_system_depth(ps, -100);
pt_spark = part_type_create();
part_type_shape(pt_spark, pt_shape_spark);
part_type_size(pt_spark, 0.1, 0.3, -0.01, 0);
part_type_color2(pt_spark, c_yellow, c_red);
part_type_alpha2(pt_spark, 1, 0);
part_type_speed(pt_spark, 2, 5, -0.1, 0);
part_type_direction(pt_spark, 0, 359, 0, 10);
part_type_gravity(pt_spark, 0.2, 270);
part_type_life(pt_spark, 20, 40);
part_type_blend(pt_spark,1);
em = part_emitter_create(ps);
part_emitter_region(ps, em, x-8, x+8, y-8, y+8, ps_shape_ellipse, ps_distr_gaussian);
part_emitter_burst(ps, em, pt_spark, 30);
part_particles_create(ps, x, y, pt_spark, 10 + irandom(5));
