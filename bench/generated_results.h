#pragma once

// A generated database of 100 000 results for the benchmarks: 200 subjects
// with 50 series of a ten-entry pattern each, written on top of a new database.
namespace palvex::bench {

// Subjects 1000.., their properties 2000.., one protocol 3000 with pattern 3100
// and its entries 3200.. on the first profiles of object 30, subjects in the
// protocol 4000.., series 100000.. and results 1000000...
inline constexpr const char* kGenerateResults = R"sql(
with recursive n(i) as (select 0 union all select i + 1 from n where i < 199)
insert into patsient (patsient_id, eesnimi, perenimi, sugu, isikukood, synniaeg)
    select 1000 + i, 'First' || i, 'Surname' || (i % 37), 1 + i % 2, '3800101' || (1000 + i),
        case when i % 10 = 0 then NULL else date('1950-01-01', '+' || (i * 97) || ' days') end
    from n;
insert into patsiendiomadused (patsiendiomadused_id, patsient, kaal, pikkus, BMI, kirjeldus,
    dominantside)
    select 1000 + patsient_id, patsient_id, 60 + patsient_id % 30, 160 + patsient_id % 35, 22.5,
        case when patsient_id % 5 = 0 then 'Knee; left "sore"' else 'Calf' end, patsient_id % 3
    from patsient where patsient_id >= 1000;
insert into myomeeter (myomeeter_id, regnr) values (2900, 'SN0001');
insert into protokoll (protokoll_id, nimetus, myomeeter, koht, operaator)
    values (3000, 'Bench', 2900, 'Lab', 'Operator');
insert into pattern (pattern_id, nimetus, kordsus) values (3100, 'Bench pattern', 0);
insert into pattern_protokollis (pattern_protokollis_id, protokoll, pattern, indeks)
    values (3150, 3000, 3100, 1);
with recursive n(i) as (select 0 union all select i + 1 from n where i < 9)
insert into profiil_patternis (profiil_patternis_id, profiil, pattern, indeks, graafikuga,
    interval)
    select 3200 + i, 541 + i, 3100, i, i % 2, 800 from n;
insert into patsient_protokollis (patsient_protokollis_id, protokoll, patsiendiomadused, indeks)
    select 4000 + patsient, 3000, patsiendiomadused_id, 1 from patsiendiomadused
    where patsient >= 1000;
with recursive n(i) as (select 0 union all select i + 1 from n where i < 49)
insert into m66detud_pattern (m66detud_pattern_id, pattern_protokollis, patsient_protokollis,
    esimenetulemus)
    select 100000 + (p.patsient_protokollis_id - 5000) * 50 + n.i, 3150,
        p.patsient_protokollis_id, datetime('2024-01-01', '+' || n.i || ' days')
    from patsient_protokollis p, n where p.patsient_protokollis_id >= 5000;
with recursive n(i) as (select 0 union all select i + 1 from n where i < 9)
insert into tulemus (tulemus_id, m66detud_pattern, profiil_patternis, aeg, kestvus, kordsus,
    dekrement, sagedus, jaikus, roomavus, loogastus, x, y, z, taptime, kehtiv, fwvers)
    select 1000000 + (s.m66detud_pattern_id - 100000) * 10 + n.i, s.m66detud_pattern_id,
        3200 + n.i, datetime(s.esimenetulemus, '+' || (n.i * 37) || ' seconds'), 300, 1,
        0.8 + n.i * 0.01, 14.5 + n.i * 0.13, 280 + n.i * 1.7, 1.05, 20.4, 10, -250, 30, 15,
        1, '2.1'
    from m66detud_pattern s, n where s.m66detud_pattern_id >= 100000;
)sql";

}  // namespace palvex::bench
