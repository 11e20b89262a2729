/*
 * Mirvanta database schema (Firebird 3, dialect 3, UTF8).
 *
 * Run against an empty database created with "default character set UTF8",
 * connected as SYSDBA with the UTF8 connection character set, e.g.
 *     isql-fb -q -bail -ch UTF8 -user SYSDBA -password masterkey FILE -i db/schema.sql
 * scripts/newdb creates the file and runs this script in one step.
 *
 * Conventions
 * - Names are unquoted, so the engine compares them without regard to case.
 * - Column prefixes: n number, c text, d date, t time of day; ddata_baixa
 *   is the one timestamp.
 * - Column order matters: several inserts name no columns.
 * - Keys are INTEGER and always come from the table's generator through a
 *   BEFORE INSERT trigger, whatever the insert carries in ncodigo (nothing,
 *   null, 0 or a number). "insert ... returning ncodigo" hands the key back.
 * - Money and rates are NUMERIC(18,4); flags and small codes are INTEGER.
 * - Text columns default to '' and numbers to 0, because placeholder rows
 *   leave most columns unset and the windows read them as text.
 * - Deleting a row that others still refer to fails with SQLCODE -530
 *   (foreign keys); item and property rows go with their parent (on delete
 *   cascade). Settlements do not: an instalment that was paid, even in part,
 *   cannot be deleted.
 * - Business rules raise e_regra; the text for the user sits between
 *   {ini} markers.
 *
 * Schema version 1.
 */

set sql dialect 3;

/*
 * All definitions go in one transaction (one commit is much quicker than one
 * per statement); the reserved rows follow in a second one.
 */
set autoddl off;

/* ------------------------------------------------------------------ */
/* Generators                                                          */
/* ------------------------------------------------------------------ */

create generator codigo_cidade;
create generator codigo_cliente;
create generator codigo_tecnico;
create generator codigo_condicao_pagto;
create generator codigo_equipamento;
create generator codigo_propriedade;
create generator codigo_equipamento_cliente;
create generator codigo_entrada_equipamento;
create generator codigo_item_da_entrada;
create generator codigo_orcamento;
create generator codigo_item_orcamento;
create generator codigo_ordem;
create generator codigo_item_ordem;
create generator codigo_conta_receber;
create generator codigo_baixa_conta_receber;

/* ------------------------------------------------------------------ */
/* Exceptions                                                          */
/* ------------------------------------------------------------------ */

/* Generic business-rule refusal; raisers pass their own {ini}...{ini} text. */
create exception e_regra '{ini}Operação não permitida.{ini}';

/* ------------------------------------------------------------------ */
/* Master data                                                         */
/* ------------------------------------------------------------------ */

create table cidade (
    ncodigo             integer not null,
    cnome               varchar(50) default '',
    cuf                 varchar(2) default '',
    constraint pk_cidade primary key (ncodigo)
);

create table cliente (
    ncodigo             integer not null,
    cfantasia           varchar(50) default '',
    crazao              varchar(50) default '',
    ccnpj               varchar(20) default '',
    cie                 varchar(20) default '',
    ncidade             integer default 1 not null,
    ccep                varchar(20) default '',
    cfone               varchar(20) default '',
    cfax                varchar(20) default '',
    cemail              varchar(255) default '',
    cendereco           varchar(40) default '',
    ccontato            varchar(30) default '',
    cbairro             varchar(30) default '',
    nfisica_juridica    integer default 0,
    cobs                varchar(100) default '',
    constraint pk_cliente primary key (ncodigo),
    constraint fk_cliente_cidade foreign key (ncidade) references cidade (ncodigo)
);

create table tecnico (
    ncodigo             integer not null,
    cfantasia           varchar(50) default '',
    ccnpj               varchar(20) default '',
    cie                 varchar(20) default '',
    ncidade             integer not null,
    ccep                varchar(20) default '',
    cfone               varchar(20) default '',
    cfax                varchar(20) default '',
    cemail              varchar(255) default '',
    cendereco           varchar(40) default '',
    cbairro             varchar(30) default '',
    cobs                varchar(100) default '',
    ccontato            varchar(30) default '',
    ncomissao           numeric(18,4) default 0,
    constraint pk_tecnico primary key (ncodigo),
    constraint fk_tecnico_cidade foreign key (ncidade) references cidade (ncodigo)
);

/* cdescricao holds the terms joined by " \ "; 'A vista' is the cash condition. */
create table condicao_pagto (
    ncodigo             integer not null,
    cdescricao          varchar(100) default '',
    nparcela            integer default 1,
    constraint pk_condicao_pagto primary key (ncodigo)
);

/* The shop itself: exactly one row, key 1, only ever updated. */
create table estabelecimento (
    ncodigo             integer not null,
    cfantasia           varchar(60) default '',
    crazaosocial        varchar(60) default '',
    ncidade             integer not null,
    cendereco           varchar(50) default '',
    cbairro             varchar(30) default '',
    cfone               varchar(30) default '',
    ccnpj               varchar(20) default '',
    cfax                varchar(30) default '',
    cie                 varchar(20) default '',
    cemail              varchar(50) default '',
    ccep                varchar(20) default '',
    constraint pk_estabelecimento primary key (ncodigo),
    constraint ck_estabelecimento_unico check (ncodigo = 1),
    constraint fk_estabelecimento_cidade foreign key (ncidade) references cidade (ncodigo)
);

/*
 * Equipment types. A client's machine is given its type by the type's name,
 * so one name names one type (ux_equipamento_descricao, regardless of
 * capitals; a duplicate fails with SQLCODE -803). A new type is inserted with
 * an empty name and named at save, so the empty name is left out of that rule:
 * two windows may hold empty placeholders at the same time.
 */
create table equipamento (
    ncodigo             integer not null,
    cdescricao          varchar(50) default '',
    constraint pk_equipamento primary key (ncodigo)
);

create table propriedade (
    ncodigo             integer not null,
    nequipamento        integer not null,
    cdescricao          varchar(100) default '',
    constraint pk_propriedade primary key (ncodigo),
    constraint fk_propriedade_equipamento foreign key (nequipamento)
        references equipamento (ncodigo) on delete cascade
);

create table equipamento_cliente (
    ncodigo             integer not null,
    ncliente            integer not null,
    nequipamento        integer not null,
    cidentificacao      varchar(50) default '',
    constraint pk_equipamento_cliente primary key (ncodigo),
    constraint fk_equip_cliente_cliente foreign key (ncliente)
        references cliente (ncodigo),
    constraint fk_equip_cliente_equipamento foreign key (nequipamento)
        references equipamento (ncodigo)
);

/* Property values of a client's machine; rewritten as a whole at every save, no key. */
create table Propriedade_equipamento_cliente (
    nPropriedade        integer not null,
    nequipamento_cliente integer not null,
    cvalor              varchar(1000) default '',
    constraint fk_prop_equip_propriedade foreign key (nPropriedade)
        references propriedade (ncodigo),
    constraint fk_prop_equip_equip_cliente foreign key (nequipamento_cliente)
        references equipamento_cliente (ncodigo) on delete cascade
);

/* ------------------------------------------------------------------ */
/* Workflow: intakes, quotes, service orders                           */
/* ------------------------------------------------------------------ */

create table entrada_equipamento (
    ncodigo             integer not null,
    ncliente            integer default 1 not null,
    ddata               date,
    thora               time,
    csolicitante        varchar(1000) default '',
    cobs                varchar(1000) default '',
    constraint pk_entrada_equipamento primary key (ncodigo),
    constraint fk_entrada_cliente foreign key (ncliente) references cliente (ncodigo)
);

create table item_da_entrada (
    ncodigo             integer not null,
    nentrada_equipamento integer not null,
    cequipamento        varchar(1000) default '',
    cproblema           varchar(1000) default '',
    constraint pk_item_da_entrada primary key (ncodigo),
    constraint fk_item_entrada_entrada foreign key (nentrada_equipamento)
        references entrada_equipamento (ncodigo) on delete cascade
);

create table orcamento (
    ncodigo             integer not null,
    ncliente            integer default 1 not null,
    ddata               date,
    thora               time,
    nvalor              numeric(18,4) default 0,
    cobs                varchar(1000) default '',
    naprovado           integer default 0,
    ncondicao           integer default 1 not null,
    constraint pk_orcamento primary key (ncodigo),
    constraint fk_orcamento_cliente foreign key (ncliente) references cliente (ncodigo),
    constraint fk_orcamento_condicao foreign key (ncondicao) references condicao_pagto (ncodigo)
);

create table item_orcamento (
    ncodigo             integer not null,
    norcamento          integer not null,
    nequipamento_cliente integer not null,
    cservico            varchar(1000) default '',
    nvalor              numeric(18,4) default 0,
    constraint pk_item_orcamento primary key (ncodigo),
    constraint fk_item_orcamento_orcamento foreign key (norcamento)
        references orcamento (ncodigo) on delete cascade,
    constraint fk_item_orcamento_equip_cli foreign key (nequipamento_cliente)
        references equipamento_cliente (ncodigo)
);

/* nconcluida: 1 = concluded; ntipo: 1 = warranty order. */
create table ordem (
    ncodigo             integer not null,
    ncliente            integer default 1 not null,
    ddata               date,
    thora               time,
    nvalor              numeric(18,4) default 0,
    cobs                varchar(1000) default '',
    ncondicao           integer default 1 not null,
    nconcluida          integer default 0,
    ntipo               integer default 0,
    constraint pk_ordem primary key (ncodigo),
    constraint fk_ordem_cliente foreign key (ncliente) references cliente (ncodigo),
    constraint fk_ordem_condicao foreign key (ncondicao) references condicao_pagto (ncodigo)
);

create table item_ordem (
    ncodigo             integer not null,
    nordem              integer not null,
    nequipamento_cliente integer not null,
    cservico            varchar(255) default '',
    nvalor              numeric(18,4) default 0,
    ntecnico            integer not null,
    constraint pk_item_ordem primary key (ncodigo),
    constraint fk_item_ordem_ordem foreign key (nordem)
        references ordem (ncodigo) on delete cascade,
    constraint fk_item_ordem_equip_cli foreign key (nequipamento_cliente)
        references equipamento_cliente (ncodigo),
    constraint fk_item_ordem_tecnico foreign key (ntecnico)
        references tecnico (ncodigo)
);

/* ------------------------------------------------------------------ */
/* Receivables                                                         */
/* ------------------------------------------------------------------ */

/*
 * Instalments of a closed order. An order that still has instalments cannot
 * be deleted (-530); saving the order again removes them first.
 * npago: 1 = settled in full, 0 = open.
 */
create table conta_receber (
    ncodigo             integer not null,
    nordem              integer not null,
    cparcela            varchar(20) default '',
    nvalor_parcela      numeric(18,4) default 0,
    npago               integer default 0,
    dvencimento         date,
    nreservado          smallint default 0,
    constraint pk_conta_receber primary key (ncodigo),
    constraint fk_conta_receber_ordem foreign key (nordem) references ordem (ncodigo)
);

/*
 * Settlements of an instalment. While it has any, the instalment cannot be
 * deleted (-530): a payment received is never lost with it.
 * nforma_pagto: 0 Dinheiro, 1 Cheque, 2 Cartão de crédito, 3 Cartão de débito, 4 Outros.
 * ctipo_baixa: 'I' full, 'P' partial.
 */
create table baixa_conta_receber (
    ncodigo             integer not null,
    nconta_receber      integer not null,
    nvalor_baixa        numeric(18,4) default 0,
    nforma_pagto        integer default 0,
    ndesconto           numeric(18,4) default 0,
    nacrescimo          numeric(18,4) default 0,
    ctipo_baixa         varchar(1) default '',
    cobs                varchar(100) default '',
    ddata_baixa         timestamp,
    constraint pk_baixa_conta_receber primary key (ncodigo),
    constraint fk_baixa_conta_receber foreign key (nconta_receber)
        references conta_receber (ncodigo)
);

/* ------------------------------------------------------------------ */
/* Indexes for lookups, searches and reports                           */
/* (foreign-key columns are indexed by their constraints already)      */
/* ------------------------------------------------------------------ */

create index ix_cidade_nome on cidade (cnome);
create index ix_cliente_fantasia on cliente (cfantasia);
create index ix_tecnico_fantasia on tecnico (cfantasia);
create index ix_equipamento_descricao on equipamento (cdescricao);
create unique index ux_equipamento_descricao on equipamento computed by (nullif(upper(cdescricao), ''));
create index ix_entrada_data on entrada_equipamento (ddata);
create index ix_orcamento_data on orcamento (ddata);
create index ix_ordem_data on ordem (ddata);
create index ix_conta_receber_vencimento on conta_receber (dvencimento);
create index ix_baixa_data on baixa_conta_receber (ddata_baixa);

/* ------------------------------------------------------------------ */
/* Key triggers: the generator always decides the key                  */
/* ------------------------------------------------------------------ */

set term ^ ;

create trigger cidade_bi for cidade
active before insert position 0
as
begin
    new.ncodigo = gen_id(codigo_cidade, 1);
end^

create trigger cliente_bi for cliente
active before insert position 0
as
begin
    new.ncodigo = gen_id(codigo_cliente, 1);
end^

create trigger tecnico_bi for tecnico
active before insert position 0
as
begin
    new.ncodigo = gen_id(codigo_tecnico, 1);
end^

create trigger condicao_pagto_bi for condicao_pagto
active before insert position 0
as
begin
    new.ncodigo = gen_id(codigo_condicao_pagto, 1);
end^

create trigger equipamento_bi for equipamento
active before insert position 0
as
begin
    new.ncodigo = gen_id(codigo_equipamento, 1);
end^

create trigger propriedade_bi for propriedade
active before insert position 0
as
begin
    new.ncodigo = gen_id(codigo_propriedade, 1);
end^

create trigger equipamento_cliente_bi for equipamento_cliente
active before insert position 0
as
begin
    new.ncodigo = gen_id(codigo_equipamento_cliente, 1);
end^

create trigger entrada_equipamento_bi for entrada_equipamento
active before insert position 0
as
begin
    new.ncodigo = gen_id(codigo_entrada_equipamento, 1);
end^

create trigger item_da_entrada_bi for item_da_entrada
active before insert position 0
as
begin
    new.ncodigo = gen_id(codigo_item_da_entrada, 1);
end^

create trigger orcamento_bi for orcamento
active before insert position 0
as
begin
    new.ncodigo = gen_id(codigo_orcamento, 1);
end^

create trigger item_orcamento_bi for item_orcamento
active before insert position 0
as
begin
    new.ncodigo = gen_id(codigo_item_orcamento, 1);
end^

create trigger ordem_bi for ordem
active before insert position 0
as
begin
    new.ncodigo = gen_id(codigo_ordem, 1);
end^

create trigger item_ordem_bi for item_ordem
active before insert position 0
as
begin
    new.ncodigo = gen_id(codigo_item_ordem, 1);
end^

create trigger conta_receber_bi for conta_receber
active before insert position 0
as
begin
    new.ncodigo = gen_id(codigo_conta_receber, 1);
end^

create trigger baixa_conta_receber_bi for baixa_conta_receber
active before insert position 0
as
begin
    new.ncodigo = gen_id(codigo_baixa_conta_receber, 1);
end^

/* ------------------------------------------------------------------ */
/* Business rules                                                      */
/* ------------------------------------------------------------------ */

create trigger conta_receber_biu_valor for conta_receber
active before insert or update position 10
as
begin
    if (new.nvalor_parcela < 0) then
        exception e_regra '{ini}O valor da parcela não pode ser negativo.{ini}';
end^

set term ; ^

/* ------------------------------------------------------------------ */
/* Views                                                               */
/* ------------------------------------------------------------------ */

/*
 * Open instalments (npago = 0) with the amount already settled in part.
 * valor_pago is never null.
 */
create view view_contas_a_receber (
    codigo_conta,
    codigo_ordem,
    codigo_cliente,
    nome_cliente,
    vencimento,
    valor_parcela,
    parcela,
    valor_pago
) as
select
    cr.ncodigo,
    cr.nordem,
    o.ncliente,
    c.cfantasia,
    cr.dvencimento,
    cr.nvalor_parcela,
    cr.cparcela,
    coalesce((select sum(b.nvalor_baixa)
                from baixa_conta_receber b
               where b.nconta_receber = cr.ncodigo), 0)
from conta_receber cr
join ordem o on o.ncodigo = cr.nordem
join cliente c on c.ncodigo = o.ncliente
where cr.npago = 0;

/*
 * Instalments settled in full (npago = 1). total is the sum of all its
 * settlements (partial ones included), data_baixa the latest settlement's
 * timestamp. codigo_entrada carries the key of the instalment's service
 * order.
 */
create view view_contas_recebidas (
    codigo_conta,
    codigo_ordem,
    codigo_cliente,
    nome_cliente,
    vencimento,
    valor_parcela,
    parcela,
    total,
    data_baixa,
    codigo_entrada
) as
select
    cr.ncodigo,
    cr.nordem,
    o.ncliente,
    c.cfantasia,
    cr.dvencimento,
    cr.nvalor_parcela,
    cr.cparcela,
    coalesce(bx.total, 0),
    bx.data_baixa,
    cr.nordem
from conta_receber cr
join ordem o on o.ncodigo = cr.nordem
join cliente c on c.ncodigo = o.ncliente
left join (select b.nconta_receber,
                  sum(b.nvalor_baixa) as total,
                  max(b.ddata_baixa) as data_baixa
             from baixa_conta_receber b
            group by b.nconta_receber) bx on bx.nconta_receber = cr.ncodigo
where cr.npago = 1;

/*
 * Services done on a client's machine: one row per service-order item. An
 * order still owned by the reserved client 1 is being entered (its items are
 * stored as they are confirmed): it is left out until it is saved.
 */
create view servico_equipamento (
    codigo,
    data,
    servico,
    valor,
    equipamento_cliente,
    codigo_item,
    codigo_cliente,
    nome_cliente,
    codigo_equipamento,
    descricao_equipamento,
    identificacao,
    codigo_tecnico,
    nome_tecnico
) as
select
    o.ncodigo,
    o.ddata,
    io.cservico,
    io.nvalor,
    io.nequipamento_cliente,
    io.ncodigo,
    o.ncliente,
    c.cfantasia,
    ec.nequipamento,
    e.cdescricao,
    ec.cidentificacao,
    io.ntecnico,
    t.cfantasia
from item_ordem io
join ordem o on o.ncodigo = io.nordem
join cliente c on c.ncodigo = o.ncliente
join equipamento_cliente ec on ec.ncodigo = io.nequipamento_cliente
join equipamento e on e.ncodigo = ec.nequipamento
left join tecnico t on t.ncodigo = io.ntecnico
where o.ncliente <> 1;

/*
 * The printed service order: one row per item, the header repeated on each;
 * an order without items still gives one row, with null item columns. The
 * shop's own name and address (the establishment) head the printed form.
 */
create view view_ordem (
    codigo_ordem,
    data,
    hora,
    codigo_cliente,
    nome_cliente,
    razao,
    endereco,
    bairro,
    cep,
    cidade,
    uf,
    fone,
    fax,
    email,
    cnpj,
    ie,
    contato,
    valor_total,
    obs,
    concluida,
    tipo,
    codigo_condicao,
    condicao,
    item,
    codigo_equipamento_cliente,
    equipamento,
    identificacao,
    servico,
    valor_item,
    codigo_tecnico,
    tecnico,
    nome_empresa,
    razao_empresa,
    cnpj_empresa,
    ie_empresa,
    endereco_empresa,
    bairro_empresa,
    cidade_empresa,
    uf_empresa,
    cep_empresa,
    fone_empresa,
    email_empresa
) as
select
    o.ncodigo,
    o.ddata,
    o.thora,
    o.ncliente,
    c.cfantasia,
    c.crazao,
    c.cendereco,
    c.cbairro,
    c.ccep,
    ci.cnome,
    ci.cuf,
    c.cfone,
    c.cfax,
    c.cemail,
    c.ccnpj,
    c.cie,
    c.ccontato,
    o.nvalor,
    o.cobs,
    o.nconcluida,
    o.ntipo,
    o.ncondicao,
    cp.cdescricao,
    io.ncodigo,
    io.nequipamento_cliente,
    e.cdescricao,
    ec.cidentificacao,
    io.cservico,
    io.nvalor,
    io.ntecnico,
    t.cfantasia,
    est.cfantasia,
    est.crazaosocial,
    est.ccnpj,
    est.cie,
    est.cendereco,
    est.cbairro,
    ce.cnome,
    ce.cuf,
    est.ccep,
    est.cfone,
    est.cemail
from ordem o
left join cliente c on c.ncodigo = o.ncliente
left join cidade ci on ci.ncodigo = c.ncidade
left join condicao_pagto cp on cp.ncodigo = o.ncondicao
left join item_ordem io on io.nordem = o.ncodigo
left join equipamento_cliente ec on ec.ncodigo = io.nequipamento_cliente
left join equipamento e on e.ncodigo = ec.nequipamento
left join tecnico t on t.ncodigo = io.ntecnico
left join estabelecimento est on est.ncodigo = 1
left join cidade ce on ce.ncodigo = est.ncidade;

/*
 * Services per technician with the commission each earned (rate in percent).
 * As in servico_equipamento, the orders still being entered (client 1) are
 * left out.
 */
create view servico_por_tecnico (
    data,
    codigo_ordem,
    codigo_item,
    codigo_tecnico,
    nome_tecnico,
    comissao,
    codigo_cliente,
    nome_cliente,
    equipamento_cliente,
    equipamento,
    identificacao,
    servico,
    valor,
    valor_comissao
) as
select
    o.ddata,
    o.ncodigo,
    io.ncodigo,
    io.ntecnico,
    t.cfantasia,
    t.ncomissao,
    o.ncliente,
    c.cfantasia,
    io.nequipamento_cliente,
    e.cdescricao,
    ec.cidentificacao,
    io.cservico,
    io.nvalor,
    cast(io.nvalor * coalesce(t.ncomissao, 0) / 100 as numeric(18,4))
from item_ordem io
join ordem o on o.ncodigo = io.nordem
join cliente c on c.ncodigo = o.ncliente
join tecnico t on t.ncodigo = io.ntecnico
join equipamento_cliente ec on ec.ncodigo = io.nequipamento_cliente
join equipamento e on e.ncodigo = ec.nequipamento
where o.ncliente <> 1;

/*
 * The receipt of an equipment intake (report 001): one row per item, the
 * intake's header and its client repeated on each; an intake without items
 * still gives one row, with null item columns. The report reads it under the
 * name of the intake table, so that its selection is
 * {entrada_equipamento.ncodigo}=N; ncodigo is the intake's key.
 */
create view view_comprovante_entrada (
    ncodigo,
    data,
    hora,
    codigo_cliente,
    nome_cliente,
    razao,
    endereco,
    bairro,
    cidade,
    uf,
    cep,
    fone,
    cnpj,
    solicitante,
    obs,
    item,
    equipamento,
    problema,
    nome_empresa,
    endereco_empresa,
    bairro_empresa,
    cidade_empresa,
    uf_empresa,
    fone_empresa
) as
select
    en.ncodigo,
    en.ddata,
    en.thora,
    en.ncliente,
    c.cfantasia,
    c.crazao,
    c.cendereco,
    c.cbairro,
    ci.cnome,
    ci.cuf,
    c.ccep,
    c.cfone,
    c.ccnpj,
    en.csolicitante,
    en.cobs,
    it.ncodigo,
    it.cequipamento,
    it.cproblema,
    est.cfantasia,
    est.cendereco,
    est.cbairro,
    ce.cnome,
    ce.cuf,
    est.cfone
from entrada_equipamento en
left join cliente c on c.ncodigo = en.ncliente
left join cidade ci on ci.ncodigo = c.ncidade
left join item_da_entrada it on it.nentrada_equipamento = en.ncodigo
left join estabelecimento est on est.ncodigo = 1
left join cidade ce on ce.ncodigo = est.ncidade;

commit;

/* ------------------------------------------------------------------ */
/* Reserved rows                                                       */
/* The key triggers give each of them key 1 from a fresh generator.    */
/* ------------------------------------------------------------------ */

insert into cidade (cnome, cuf) values ('Não Informada', 'SP');

insert into cliente (cfantasia, crazao, ncidade, nfisica_juridica)
    values ('Consumidor', 'Consumidor', 1, 0);

insert into condicao_pagto (cdescricao, nparcela) values ('A vista', 1);

/* No generator here: the single row is inserted with its fixed key. */
insert into estabelecimento (ncodigo, cfantasia, crazaosocial, ncidade, cendereco,
                             cbairro, cfone, ccnpj, cfax, cie, cemail, ccep)
    values (1, 'Oficina Modelo', 'Oficina Modelo Consertos Ltda', 1, 'Rua das Flores, 100',
            'Centro', '(11) 3333-4444', '11.222.333/0001-81', '(11) 3333-4445',
            '110.042.490.114', '', '01001-000');

commit;
