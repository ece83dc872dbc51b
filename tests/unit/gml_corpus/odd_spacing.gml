x=x+1;y=y-1;
if(x>10){x=0}else{x+=1}
   a   =   b   +
      c   *   (   d
   -   e   )   ;
show_message(
    "first" +
    "second"
);
draw_text(
  x,
  y,
  "hello"
  )
if (a
    && b
    || c)
{
}
val = max(1,
          2,
          3)
for(i=0;i<5;i+=1)arr[i]=i*i
while(i>0)i-=1
repeat(5)instance_create(random(room_width),random(room_height),obj_star)
if x==y{x=0}
	tabbed	=	1	;
list[0]=1 ;list[1]=2;  ;  list[2] = 3
